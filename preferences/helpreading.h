#pragma once
// Reading a help file for the viewer without waiting for it: the help reader program
// (tessivar-help-reader, beside the program) is started for the file, its answer is read as
// it comes, and the window goes on meanwhile. A reader that fails, crashes, runs past its
// time or says more than a help file can hold is killed, and the reading ends with no file.
#include "preferences/chmfile.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QTimer>
#include <memory>

namespace tessivar {

// Where the help reader lies: beside the program, as the build and the install put it.
// Tests may name another program in its place; an empty name goes back to this one.
QString HelpReaderProgram();
void SetHelpReaderProgram(const QString& program);

class HelpReading : public QObject {
    Q_OBJECT
public:
    // How long the reader may take before it is killed.
    static constexpr int DefaultDeadlineMs = 5000;

    explicit HelpReading(const QString& helpFile, QObject* parent = nullptr);
    // Kills a reader that is still at work.
    ~HelpReading() override;

    // Starts the reader; finished() follows once, whatever becomes of it. A receiver that
    // is done with the reading then deletes it later, not at once.
    void start(const QString& program = HelpReaderProgram(), int deadlineMs = DefaultDeadlineMs);
    QString helpFile() const { return helpFile_; }
    // The reader's process while it runs.
    qint64 processId() const { return process_.processId(); }
    bool isFinished() const { return finished_; }
    // The file that was read, once finished; nothing when the reading failed. Taken once.
    std::unique_ptr<ChmFile> takeFile() { return std::move(file_); }

signals:
    void finished();

private:
    void readAnswer();
    void giveUp();
    void end(int exitCode, QProcess::ExitStatus status);

    QString helpFile_;
    QProcess process_;
    QTimer deadline_;
    QByteArray answer_;
    bool givenUp_ = false;
    bool finished_ = false;
    std::unique_ptr<ChmFile> file_;
};

} // namespace tessivar
