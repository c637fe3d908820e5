/*
 * Keeps settings as text in one per-user QSettings store, with all keys under one section. The
 * number readers go through Read and turn missing or unusable text into the caller's default.
 */
#include "preferences/settingsstore.h"

#include "catalogue/picturestyles.h"

#include <QSettings>
#include <cmath>
#include <limits>

namespace tessivar {

namespace {
// One file per user, in the usual configuration folder (XDG_CONFIG_HOME is honoured).
QSettings& Store() {
    static QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tessivar"),
                              SettingsStore::Application);
    return settings;
}

QString FullKey(const QString& key) { return SettingsStore::Section + QLatin1Char('/') + key; }
} // namespace

QString SettingsStore::Read(const QString& key, const QString& defaultValue) {
    // Synchronised first, so that changes written by another process are seen.
    Store().sync();
    const QVariant v = Store().value(FullKey(key));
    return v.isValid() ? v.toString() : defaultValue;
}

void SettingsStore::Write(const QString& key, const QString& value) {
    Store().setValue(FullKey(key), value);
    Store().sync();
}

void SettingsStore::DeleteSection() {
    Store().remove(Section);
    Store().sync();
}

QString SettingsStore::FromNumber(double value) {
    // Whole numbers are written without a decimal point, 1882 rather than 1882.0; the 1e15 limit
    // keeps the cast within range of long long.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    return QString::number(value, 'f', 1);
}

double SettingsStore::ReadNumber(const QString& key, double defaultValue) {
    bool ok = false;
    const double v = Read(key, FromNumber(defaultValue)).trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : defaultValue;
}

std::int16_t SettingsStore::ReadInt16(const QString& key, std::int16_t defaultValue) {
    // Rounded before the range test: 32767.4 becomes 32767 and is kept, while 40000 gives the
    // default.
    const double v = std::round(ReadNumber(key, defaultValue));
    if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
        return defaultValue;
    return static_cast<std::int16_t>(v);
}

std::int16_t SettingsStore::ReadStyleIndex() {
    const std::int16_t k = ReadInt16(KeyRuneStyle, 0);
    return k >= 0 && k < StyleCount ? k : 0;
}

} // namespace tessivar
