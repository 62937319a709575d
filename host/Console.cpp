#include "Console.h"

#include "AtomicFile.h"
#include "HostOptions.h"
#include "TextConversions.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {
int outputError = 0;  // of the first text standard output did not take

// 0 when Bytes went out whole, else the errno of the failure.
int write(std::FILE *stream, const QByteArray &bytes)
{
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
    if (std::fflush(stream) == 0 && written)
        return 0;
    return errno != 0 ? errno : EIO;
}

void writeOutput(const QByteArray &bytes)
{
    const int error = write(stdout, bytes);
    if (outputError == 0)
        outputError = error;
}
}

QString errorLine(const QString &message)
{
    return QStringLiteral("ecr-wizard: %1\n").arg(textForOutput(message));
}

namespace Console {

void print(const QString &text)
{
    writeOutput(text.toLocal8Bit());
}

void printBytes(const QByteArray &bytes)
{
    writeOutput(bytes);
}

void printResult(const CommandResult &result)
{
    writeOutput(result.toJsonLine());
}

void printError(const QString &text)
{
    write(stderr, text.toLocal8Bit());
}

int finish(int exitCode, int failedOutputCode)
{
    if (outputError == 0)
        return exitCode;
    printError(
        errorLine(QCoreApplication::translate("Console", "Итог команды не выведен в стандартный вывод полностью: %1")
                      .arg(FileAccess::reasonOf(outputError))));
    return std::max(exitCode, failedOutputCode);
}

}
