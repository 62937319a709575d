// A small file system of its own, which the tests fill up: a 64 KiB tmpfs,
// which only root may mount; refusal() says why it is not there otherwise.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

// A small file system of its own, which the tests fill up. Without root the
// tests that use it skip (also as a root without the right to mount); as
// root, a disk that cannot be mounted for another reason fails them.
class SmallDisk {
public:
    SmallDisk() : m_path(m_folder.filePath(QStringLiteral("disk")))
    {
        QDir().mkpath(m_path);
        if (::geteuid() != 0)
            m_refusal = QStringLiteral("mounting a tmpfs needs root");
        else if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, "size=64k") != 0) {
            const int error = errno;
            m_refusal = QString::fromLocal8Bit(std::strerror(error));
            // A root in a container without the right to mount is no root for
            // this purpose; any other refusal is a fault of the test's setup.
            if (error == EPERM)
                m_refusal = QStringLiteral("mounting a tmpfs needs root with the right to mount");
            else
                ADD_FAILURE() << "as root, a small tmpfs could not be mounted: " << m_refusal.toStdString();
        }
    }
    ~SmallDisk()
    {
        if (m_refusal.isEmpty())
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    // Empty when mounted, else why not.
    QString refusal() const { return m_refusal; }
    QString filePath(const QString &name) const { return m_path + QLatin1Char('/') + name; }

    // Fills the disk until Left bytes are free.
    void leaveFree(qint64 left)
    {
        QFile::remove(filePath(QStringLiteral("filler")));
        struct statvfs disk { };
        ASSERT_EQ(::statvfs(QFile::encodeName(m_path).constData(), &disk), 0);
        const qint64 free = qint64(disk.f_bavail) * qint64(disk.f_frsize);
        ASSERT_GE(free, left);
        QFile filler(filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        ASSERT_EQ(filler.write(QByteArray(free - left, 'x')), free - left);
        ASSERT_TRUE(filler.flush());
    }

    QStringList entries() const
    {
        return QDir(m_path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir m_folder;
    QString m_path;
    QString m_refusal;
};
