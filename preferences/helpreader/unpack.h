#pragma once
// chmlib's half of reading a help file, for the process that runs it: the help reader, and
// the fuzzer that tries its input on the same code. The structure check comes first, and
// chmlib sees only bytes that passed it.
#include <QByteArray>
#include <optional>
#include <utility>
#include <vector>

namespace tessivar {

// The objects worth showing from a help file's bytes (path and contents), as chmlib unpacks
// them; nothing when the structure check refuses the file or chmlib cannot open it. An
// object that cannot be unpacked is left out.
std::optional<std::vector<std::pair<QByteArray, QByteArray>>> UnpackHelpFile(const QByteArray& bytes);

// Writes the bytes whole to a descriptor; false when it cannot.
bool WriteAll(int fd, const QByteArray& bytes);

} // namespace tessivar
