#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QUrl>

// A real HTTP server on 127.0.0.1 serving a folder: Python's http.server, which
// lists folders the way SWORD's install manager reads them. It picks a free
// port and prints it; stop() ends it before the test does, and
// its port is then one where nothing listens.
class FolderServer
{
public:
    explicit FolderServer(const QString &folder)
        : FolderServer({QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                        QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), folder})
    {
    }
    // A server of the test's own: a Python script and its arguments, which
    // prints "port N" once it listens on 127.0.0.1. `python` is Debian's own
    // where the script needs a module that Debian packages.
    explicit FolderServer(const QStringList &pythonArguments, const QString &python = QStringLiteral("python3"))
    {
        process.setProgram(python);
        process.setArguments(QStringList{QStringLiteral("-u")} + pythonArguments);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start();
        static const QRegularExpression portLine(QStringLiteral("port (\\d+)"));
        QByteArray output;
        while (port == 0 && process.waitForReadyRead(10000)) {
            output += process.readAllStandardOutput();
            const QRegularExpressionMatch match = portLine.match(QString::fromLatin1(output));
            if (match.hasMatch())
                port = match.captured(1).toInt();
        }
    }
    ~FolderServer() { stop(); }
    FolderServer(const FolderServer &) = delete;
    FolderServer &operator=(const FolderServer &) = delete;

    bool isRunning() const { return port != 0 && process.state() == QProcess::Running; }
    QString url(const QString &path, const QString &scheme = QStringLiteral("http")) const
    {
        return QStringLiteral("%1://127.0.0.1:%2/%3").arg(scheme).arg(port).arg(path);
    }

    void stop()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

private:
    QProcess process;
    int port = 0;
};
