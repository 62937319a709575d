// Running ecr-wizard as a technician does, from the tests: its exit code and
// what it printed, a run that does not end failing the test.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

inline const QString HostProgram = QStringLiteral(WIZARD_BINARY_DIR "/bin/ecr-wizard");

struct HostRun {
    int exitCode = -1;  // -1 also when the host crashed or did not end
    QString output;
    QString errors;
};

// The tests' own environment on the offscreen platform, with Variables
// ("LC_ALL=C" and the like) set on top.
inline QProcessEnvironment hostEnvironment(const QStringList &variables = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString &variable : variables)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    return environment;
}

// LANG=en_US.UTF-8, with nothing else choosing the language.
inline QProcessEnvironment englishEnvironment()
{
    QProcessEnvironment environment = hostEnvironment({QStringLiteral("LANG=en_US.UTF-8")});
    for (const char *variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(variable));
    return environment;
}

// Starts Program (a copy of the host, where a test needs one) without waiting for it.
inline void startHost(QProcess &host, const QStringList &arguments,
    const QProcessEnvironment &environment = hostEnvironment(), const QString &program = HostProgram)
{
    host.setProcessEnvironment(environment);
    host.start(program, arguments);
}

inline HostRun finishHost(QProcess &host)
{
    HostRun run;
    if (!host.waitForFinished(120000)) {
        ADD_FAILURE() << host.program().toStdString() << " did not finish: " << host.errorString().toStdString();
        host.kill();
        host.waitForFinished();
        return run;
    }
    run.exitCode = host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
    run.output = QString::fromLocal8Bit(host.readAllStandardOutput());
    run.errors = QString::fromLocal8Bit(host.readAllStandardError());
    return run;
}

inline HostRun runHost(const QStringList &arguments, const QProcessEnvironment &environment = hostEnvironment(),
    const QString &program = HostProgram)
{
    QProcess host;
    startHost(host, arguments, environment, program);
    return finishHost(host);
}
