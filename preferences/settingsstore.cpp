#include "preferences/settingsstore.h"

#include "catalogue/picturestyles.h"

#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <cmath>
#include <limits>
#include <memory>

namespace tessivar {

namespace {

QString FullKey(const QString& key) { return SettingsStore::Section + QLatin1Char('/') + key; }

// Whether a name holds a plain file or nothing: anything else (a pipe, a device, a folder)
// would block a read, loop the toolkit's write lock or be replaced by a rename.
bool PlainOrFree(const QString& path) {
    const QFileInfo info(path);
    return !info.exists() || info.isFile();
}

// One file per user, in the usual configuration folder (XDG_CONFIG_HOME is honoured), read and
// written by the toolkit. Only that file: no organisation-wide or system-wide one is read.
//
// A store that is not a plain file reads as damaged, as a garbage file does: every key reads
// as its default. It is left as it is, and what the program writes then is kept for the run
// only. So is everything once the toolkit's lock beside the file is no plain file, since its
// write would wait on that for good.
class Store {
public:
    QString read(const QString& key, const QString& defaultValue) {
        if (!usable(false)) return kept_.value(key, defaultValue);
        settings().sync();
        const QVariant v = settings().value(FullKey(key));
        return v.isValid() ? v.toString() : defaultValue;
    }
    void write(const QString& key, const QString& value) {
        if (!usable(true)) {
            kept_.insert(key, value);
            return;
        }
        settings().setValue(FullKey(key), value);
        settings().sync();
    }
    void removeSection() {
        if (!usable(true)) {
            kept_.clear();
            return;
        }
        settings().remove(SettingsStore::Section);
        settings().sync();
    }

private:
    static QString Path() {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/Tessivar/%1.conf").arg(SettingsStore::Application);
    }
    QSettings& settings() {
        if (!settings_) settings_ = std::make_unique<QSettings>(path_, QSettings::IniFormat);
        return *settings_;
    }
    // Whether the file can be read now (and written, when asked). Once it cannot, the values
    // the store holds so far are kept and the file is never touched again in this run.
    bool usable(bool writing) {
        if (givenUp_) return false;
        if (path_.isEmpty()) path_ = Path();
        if (PlainOrFree(path_) && (!writing || PlainOrFree(path_ + QStringLiteral(".lock")))) return true;
        givenUp_ = true;
        if (settings_)
            for (const QString& key : SettingsStore::AllKeys) {
                const QVariant v = settings_->value(FullKey(key));
                if (v.isValid()) kept_.insert(key, v.toString());
            }
        return false;
    }

    QString path_;
    std::unique_ptr<QSettings> settings_;
    QHash<QString, QString> kept_;
    bool givenUp_ = false;
};

Store& TheStore() {
    static Store store;
    return store;
}

} // namespace

QString SettingsStore::Read(const QString& key, const QString& defaultValue) {
    return TheStore().read(key, defaultValue);
}

void SettingsStore::Write(const QString& key, const QString& value) { TheStore().write(key, value); }

void SettingsStore::DeleteSection() { TheStore().removeSection(); }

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
