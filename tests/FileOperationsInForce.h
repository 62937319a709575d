// Puts a table of the atomic writer's file operations in force while it
// lives, so that a test can make one system call fail.
#pragma once

#include "AtomicFile.h"

#include <utility>

class OperationsInForce {
public:
    explicit OperationsInForce(FileAccess::FileOperations operations)
        : m_previous(FileAccess::setOperations(std::move(operations)))
    {
    }
    ~OperationsInForce() { FileAccess::setOperations(std::move(m_previous)); }
    OperationsInForce(const OperationsInForce &) = delete;
    OperationsInForce &operator=(const OperationsInForce &) = delete;

private:
    FileAccess::FileOperations m_previous;
};
