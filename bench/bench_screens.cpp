// Draws the main window as a user sees it (every spread cast, a hover on each, the Runic
// Cross in every style, a resize) into PNG files, so that two builds can be compared picture
// for picture: tools/compare_screens.sh runs it for the tree and for a reference commit.
#include "casting/runemain.h"
#include "casting/spreadpositions.h"
#include "catalogue/cast.h"
#include "catalogue/picturestyles.h"
#include "catalogue/shared.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

using namespace tessivar;

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    InstallFontSubstitutes();
    LoadRuneTables();
    RuneMain w;
    // The same draw every time: the pictures depend on nothing but the build.
    SequenceRandom random({0.11, 0.93, 0.47, 0.62, 0.05, 0.78, 0.31, 0.86, 0.24, 0.55, 0.69, 0.4});
    w.SetDrawRandom(&random);
    SetCastRandomSource(&random);
    w.Form_Load();
    w.showNormal();
    w.resize(1200, 900);
    QCoreApplication::processEvents();
    int n = 0;
    const auto shoot = [&](const QString& what) {
        QCoreApplication::processEvents();
        const QString name = QStringLiteral("%1-%2.png").arg(++n, 2, 10, QLatin1Char('0')).arg(what);
        if (!w.grab().save(out.filePath(name))) std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
    };
    for (const QString& spread : AllSpreadNames()) {
        const SpreadDefinition* s = SpreadOf(spread);
        w.ChooseSpread(spread);
        w.Command1_Click();
        const QString tag = QString(spread).remove(QLatin1Char(' '));
        shoot(tag);
        if (s && !s->positions.empty()) {
            w.PositionImage_MouseMove(s->positions.back().image);
            shoot(tag + QStringLiteral("-hover"));
            w.Form_MouseMove();
        }
    }
    w.ChooseSpread(SpreadNames::RunicCross);
    w.Command1_Click();
    for (int k = 0; k < StyleCount; ++k) {
        StyleIndex = static_cast<std::int16_t>(k);
        LoadPictureStyle();
        w.RefreshSpreadPictures();
        shoot(QStringLiteral("style%1").arg(k + 1));
    }
    w.PositionImage_MouseMove(SpreadOf(SpreadNames::RunicCross)->positions.front().image);
    w.resize(1000, 760);
    shoot(QStringLiteral("resized-hover"));
    return 0;
}
