#pragma once
// The text of a printed PDF as pdftotext reads it, page by page and line by line.
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace tessivar::testing {

inline bool HavePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

// The text of each page of a PDF file; empty when it cannot be read.
inline QStringList PdfPages(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// The page's lines that hold text, trimmed.
inline QStringList Lines(const QString& page) {
    QStringList lines;
    for (const QString& l : page.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty()) lines << l.trimmed();
    return lines;
}

} // namespace tessivar::testing
