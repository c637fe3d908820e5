#pragma once
// The per-user settings: string values under the application "Tessivar 6.0", section "Settings",
// in one file of the user's. A store file that is not a plain file (a pipe, a device) reads as
// a damaged one, every key at its default, and is never touched: what the program writes then
// lasts for the run.
#include <QString>
#include <QStringList>

namespace tessivar {

class SettingsStore {
public:
    static inline const QString Application = QStringLiteral("Tessivar 6.0");
    static inline const QString Section = QStringLiteral("Settings");

    static inline const QString KeyDefaultSpread = QStringLiteral("Default Spread");
    static inline const QString KeyDefaultSaveDirectory = QStringLiteral("Default Save Directory");
    static inline const QString KeyRuneStyle = QStringLiteral("Rune Style");
    static inline const QString KeyWindowState = QStringLiteral("Window State");
    static inline const QString KeyWindowWidth = QStringLiteral("Window Width");
    static inline const QString KeyWindowHeight = QStringLiteral("Window Height");
    static inline const QString KeyWindowLeft = QStringLiteral("Window Left");
    static inline const QString KeyWindowTop = QStringLiteral("Window Top");

    // The eight keys, in the order the main window's load reads them.
    static inline const QStringList AllKeys = {
        KeyDefaultSpread, KeyDefaultSaveDirectory, KeyWindowState, KeyWindowWidth,
        KeyWindowHeight,  KeyWindowLeft,           KeyWindowTop,   KeyRuneStyle};

    // The stored string, or the default when the key is absent.
    static QString Read(const QString& key, const QString& defaultValue);
    static void Write(const QString& key, const QString& value);
    // Removes every key of the section; a missing section is no failure.
    static void DeleteSection();

    // Numbers as the store keeps them: decimal text, a half written as "1882.5".
    static QString FromNumber(double value);
    // A stored value that is not a number reads as the default.
    static double ReadNumber(const QString& key, double defaultValue);
    // As ReadNumber, converted to a signed 16-bit integer (rounded, clamped).
    static std::int16_t ReadInt16(const QString& key, std::int16_t defaultValue);
    // "Rune Style" as a style index. Only a damaged or hand-edited store holds a number
    // outside the styles; it reads as style 0, as a value that is no number does.
    static std::int16_t ReadStyleIndex();
};

} // namespace tessivar
