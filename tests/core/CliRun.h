#pragma once

// veradesk-cli run as a user's script runs it: the built executable, its exit status and what it
// wrote to each stream.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct CliRun {
    int status = -1; // -1 when it crashed or did not finish
    QString out;
    QString err;
};

// With `home`, the command runs with HOME set to that folder, so that it reads settings of the
// test's own.
inline CliRun run_cli(const QStringList& arguments, const QString& home = QString())
{
    QProcess process;
    if (!home.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral(VERADESK_CLI), arguments);
    CliRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
