#pragma once
// A private X server for tests that need a real one: starts Xvfb on a free display and
// stops it again. The README's commands install Xvfb; a test without it fails.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace tessivar::testing {

class X11Session {
public:
    bool start() {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) return false;
        for (int display = 90 + (QCoreApplication::applicationPid() % 50); display < 200; ++display) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)) ||
                QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
                continue;
            xvfb_.start(QStringLiteral("Xvfb"),
                        {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!xvfb_.waitForStarted(5000)) continue;
            for (int i = 0; i < 100; ++i) {
                if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display))) {
                    display_ = QStringLiteral(":%1").arg(display);
                    return true;
                }
                if (xvfb_.state() != QProcess::Running) break;
                QThread::msleep(50);
            }
            xvfb_.kill();
            xvfb_.waitForFinished(2000);
        }
        return false;
    }
    ~X11Session() {
        if (xvfb_.state() != QProcess::NotRunning) {
            xvfb_.terminate();
            if (!xvfb_.waitForFinished(3000)) xvfb_.kill();
            xvfb_.waitForFinished(2000);
        }
    }
    const QString& display() const { return display_; }

    // The environment for a program on this display, with a settings store and runtime folder
    // of its own.
    QProcessEnvironment environment(const QString& home) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("HOME"), home);
        QDir().mkpath(home + QStringLiteral("/config"));
        QDir().mkpath(home + QStringLiteral("/runtime"));
        QFile::setPermissions(home + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return env;
    }

    // Runs a tool such as xdotool on this display and returns its output.
    QString run(const QString& program, const QStringList& args, int timeoutMs = 10000) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        p.setProcessEnvironment(env);
        p.start(program, args);
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished(1000);
        }
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // Waits until a window with this name exists; returns its id or an empty string.
    QString waitForWindow(const QString& name, int timeoutMs) const {
        for (int waited = 0; waited < timeoutMs; waited += 200) {
            const QString id =
                run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                                QStringLiteral("^") + name + QStringLiteral("$")})
                    .section(QLatin1Char('\n'), 0, 0);
            if (!id.isEmpty()) return id;
            QThread::msleep(200);
        }
        return QString();
    }

private:
    QProcess xvfb_;
    QString display_;
};

} // namespace tessivar::testing
