/*
 * Keeps one table of replaceable functions through which message boxes, file dialogs, popup menus,
 * modal windows and the clock are reached. Seams() fills it with Qt's versions on its first call
 * and hands out a reference, so a member assigned there serves later calls until ResetSeams
 * overwrites the whole table.
 */
#include "casting/uiseams.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

namespace tessivar {

namespace {

UiSeams RealSeams() {
    UiSeams s;
    s.message = [](QWidget* parent, const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tessivar"), text, QMessageBox::Ok, parent);
        box.exec();
    };
    s.fileDialog = [](QWidget* parent, const FileDialogRequest& r) {
        QFileDialog dialog(parent, r.title, r.initialFolder);
        const QStringList filters = FilterList(r.filter);
        dialog.setNameFilters(filters);
        // The request counts from 1, the list from 0: index 2 picks filters[1]. An index outside
        // the list picks nothing, and the dialog keeps its own default.
        if (r.filterIndex >= 1 && r.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[r.filterIndex - 1]);
        dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // An existing file is replaced without a question, and no extension is added.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setDefaultSuffix(QString());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return dialog.selectedFiles().first();
    };
    s.popup = [](QMenu* menu, const QPoint& pos) { menu->exec(pos); };
    s.runModal = [](QDialog* dialog) { return dialog->exec(); };
    s.now = [] { return QDateTime::currentDateTime(); };
    return s;
}

} // namespace

UiSeams& Seams() {
    static UiSeams seams = RealSeams();
    return seams;
}

// Assigns into the same static object, so references taken from Seams() earlier stay valid.
void ResetSeams() { Seams() = RealSeams(); }

void ShowMessage(QWidget* parent, const QString& text) { Seams().message(parent, text); }

QStringList FilterList(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Steps through name and pattern pairs; a last name without a pattern is dropped, and an empty
    // filter gives an empty list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // "*.*" means every file, but Qt's dialogs read it as names with a dot in them and
        // would hide "reading"; "*" lists them all.
        for (QString& pattern : patterns)
            if (pattern.trimmed() == QLatin1String("*.*")) pattern = QStringLiteral("*");
        // "Spreads|*.spd;*.txt" becomes "Spreads (*.spd *.txt)".
        result << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return result;
}

} // namespace tessivar
