// A file written straight onto disk as its pieces come, so that it is whole up
// to a crash: the journal of driver calls. Its name is checked as AtomicFile
// checks a target (a regular file or a name not yet taken, not
// write-protected), the file is emptied when opened, and every write and the
// close are checked, all through the file operations in force.
#pragma once

#include <QByteArray>
#include <QString>

class StreamedFile {
public:
    // Creates the file or empties it. Throws WizardError naming Path and the
    // reason when it cannot.
    explicit StreamedFile(const QString &path);
    ~StreamedFile();
    StreamedFile(const StreamedFile &) = delete;
    StreamedFile &operator=(const StreamedFile &) = delete;

    // Writes Bytes whole. After the first failure nothing more is written.
    void write(const QByteArray &bytes);
    // Closes the file: 0 when every write and the close succeeded, else the
    // errno of the first that failed.
    int close();

private:
    int m_fd = -1;
    int m_error = 0;
};
