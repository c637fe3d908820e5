/*
 * Checks the raw bytes of a help file before chmlib works on them, and carries the objects taken
 * from it to the viewer. CheckChmStructure walks the headers, directory chunks and compression
 * records, and returns the entries worth unpacking, or nothing. The unpacked objects then pass
 * through EncodeHelpObjects and DecodeHelpObjects as one flat stream, whose decoded form has
 * lower-case names as keys. ChmFile::FromObjects takes that table and reads the system record for
 * the default topic, the contents file and the title. ParseSitemap turns the contents file into a
 * tree of topics.
 */
#include "preferences/chmfile.h"

#include <QRegularExpression>

#include <cstring>
#include <set>

namespace tessivar {

namespace {

// System record codes.
constexpr int ContentsFileCode = 0;
constexpr int DefaultTopicCode = 2;
constexpr int TitleCode = 3;

// Bounds of what a help file may hold. The program's own file is some 45 KB packed and
// 110 KB unpacked; these leave room for a far larger one and stop a damaged one early.
constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;
// Bounds three sums: the unpacked size the reset table states, the lengths of the wanted entries,
// and the data in a decoded stream.
constexpr quint64 MaxUnpackedBytes = 64 * 1024 * 1024;
constexpr quint64 MaxObjectBytes = 16 * 1024 * 1024;
constexpr int MaxObjects = 4096;
constexpr int MaxNameBytes = ChmMaxNameBytes;

// The file's layout.
constexpr quint32 ItsfV2Length = 0x58;
constexpr quint32 ItsfV3Length = 0x60;
constexpr quint32 ItspLength = 0x54;
constexpr quint32 PmglHeader = 0x14;
constexpr quint32 PmgiHeader = 0x08;
constexpr quint32 MinChunk = 512;
constexpr quint32 MaxChunk = 65536;
constexpr quint64 LzxFrame = 0x8000;
// chmlib reads each packed block into a buffer this much larger than the frame.
constexpr quint64 BlockSlack = 6144;
constexpr quint32 ControlDataLength = 0x18;
constexpr quint32 ResetTableLength = 0x28;
const QByteArray ContentName = "::DataSpace/Storage/MSCompressed/Content";
const QByteArray ControlName = "::DataSpace/Storage/MSCompressed/ControlData";
const QByteArray ResetName = "::DataSpace/Storage/MSCompressed/Transform/"
                             "{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";

const QByteArray StreamMagic = "TSVHELP1";

// Bounds-checked little-endian reads over a byte range.
class Bytes {
public:
    // Keeps a bare pointer and owns nothing, so the byte array behind it must outlive this object.
    Bytes(const char* data, quint64 size)
        : data_(reinterpret_cast<const unsigned char*>(data)), size_(size) {}
    quint64 size() const { return size_; }
    // Subtracts instead of adding, because at + length could wrap round in 64 bits and pass. With
    // size 10 and at 8, a length of 2 fits and 3 does not.
    bool has(quint64 at, quint64 length) const { return at <= size_ && length <= size_ - at; }
    // Leaves v untouched when the bytes are not there. Callers that ignore the result have either
    // checked the range already or rely on this.
    bool u32(quint64 at, quint32& v) const {
        if (!has(at, 4)) return false;
        v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | data_[at + i];
        return true;
    }
    // The bytes ff ff ff ff come out as -1, which the directory uses for "no chunk".
    bool i32(quint64 at, qint32& v) const {
        quint32 u = 0;
        if (!u32(at, u)) return false;
        v = static_cast<qint32>(u);
        return true;
    }
    bool u64(quint64 at, quint64& v) const {
        if (!has(at, 8)) return false;
        v = 0;
        for (int i = 7; i >= 0; --i) v = (v << 8) | data_[at + i];
        return true;
    }
    bool same(quint64 at, const char* text) const {
        const quint64 n = std::strlen(text);
        return has(at, n) && std::memcmp(data_ + at, text, n) == 0;
    }
    // A variable-length number of seven bits a byte, high bits first, ending below `end`.
    bool encint(quint64& at, quint64 end, quint64& v) const {
        // Moves `at` past the bytes it reads, also when it fails. The bytes 81 00 give (1 << 7) |
        // 0 = 128. Nine bytes carry 63 bits, so v cannot overflow, and a ninth byte that still
        // asks for more is refused.
        v = 0;
        for (int i = 0; i < 9; ++i) {
            if (at >= end || at >= size_) return false;
            const unsigned char c = data_[at++];
            v = (v << 7) | (c & 0x7f);
            if (!(c & 0x80)) return true;
        }
        return false;
    }
    // Copies without a check of its own: the caller must have tested the range with has or Fits
    // first.
    QByteArray slice(quint64 at, quint64 length) const {
        return QByteArray(reinterpret_cast<const char*>(data_ + at), static_cast<qsizetype>(length));
    }

private:
    const unsigned char* data_;
    quint64 size_;
};

// The same overflow-proof test as Bytes::has, against a limit the caller picks: the file, a
// chunk's end, a record or the unpacked size.
bool Fits(quint64 offset, quint64 length, quint64 limit) {
    return offset <= limit && length <= limit - offset;
}

bool PowerOfTwo(quint64 v) { return v != 0 && (v & (v - 1)) == 0; }

struct Chunk {
    bool listing = false;         // a listing chunk (PMGL) or an index chunk (PMGI)
    qint32 next = -1;             // the next listing chunk
    std::vector<qint64> children; // the chunks an index chunk points to
};

// The compression's control data as chmlib reads it, in its own 32-bit arithmetic.
bool CheckControlData(const Bytes& file, quint64 at, quint64 length) {
    // chmlib reads the record into a buffer of 256 bytes.
    if (length < ControlDataLength || length > 256 || !file.has(at, length)) return false;
    // The length test above covers all 24 bytes read here, so the results of the reads need no
    // check.
    quint32 version = 0, interval = 0, window = 0, perReset = 0;
    if (!file.same(at + 4, "LZXC")) return false;
    file.u32(at + 8, version);
    file.u32(at + 12, interval);
    file.u32(at + 16, window);
    file.u32(at + 20, perReset);
    if (version != 1 && version != 2) return false;
    // Version 2 counts in units of 0x8000 bytes: a window of 2 means 65536. The products must fit
    // 32 bits, so a count above 131071 is refused before it is multiplied.
    if (version == 2) {
        if (interval > 0xffffffffu / 0x8000u || window > 0xffffffffu / 0x8000u) return false;
        interval *= 0x8000u;
        window *= 0x8000u;
    }
    // LZX windows run from 32 KB to 2 MB.
    if (!PowerOfTwo(window) || window < (1u << 15) || window > (1u << 21)) return false;
    // The reset interval must be a whole number of half windows. A window of 0x10000 and an
    // interval of 0x10000 give 2, which times a perReset of 1 makes 2 blocks between resets. The
    // product is taken in 64 bits so that the upper bound sees its true value.
    const quint32 half = window / 2;
    if (interval == 0 || interval % half != 0 || perReset == 0) return false;
    const quint64 resetBlocks = quint64(interval / half) * perReset;
    return resetBlocks >= 1 && resetBlocks <= 0xffff;
}

// The reset table: where each packed block starts, all within the packed content.
bool CheckResetTable(const Bytes& file, quint64 at, quint64 length, quint64 contentLength,
                     quint64& unpacked) {
    // The 0x28 bytes asked for here cover the fixed fields read below, the last of which ends at
    // offset 40.
    if (length < ResetTableLength || !file.has(at, length)) return false;
    quint32 version = 0, blocks = 0, tableOffset = 0;
    quint64 packed = 0, blockLength = 0;
    file.u32(at, version);
    file.u32(at + 4, blocks);
    file.u32(at + 12, tableOffset);
    file.u64(at + 16, unpacked);
    file.u64(at + 24, packed);
    file.u64(at + 32, blockLength);
    if (version != 2 || blockLength != LzxFrame) return false;
    if (unpacked > MaxUnpackedBytes || packed > contentLength) return false;
    // Rounds up to whole frames: 70000 bytes need 3 of 32768. The table may list that many blocks
    // or one more, so 3 or 4 pass here.
    const quint64 needed = (unpacked + LzxFrame - 1) / LzxFrame;
    if (blocks < needed || blocks > needed + 1) return false;
    // The table's offset counts from the start of this record, and each block takes 8 bytes, so
    // the whole list has to end within the record.
    if (!Fits(tableOffset, quint64(blocks) * 8, length)) return false;
    // Block starts begin at 0, never fall and stay within the packed length. Two neighbours may be
    // at most 32768 + 6144 = 38912 bytes apart, since that distance is the size of the block
    // chmlib copies into its buffer.
    quint64 previous = 0;
    for (quint32 b = 0; b < blocks; ++b) {
        quint64 start = 0;
        file.u64(at + tableOffset + quint64(b) * 8, start);
        if (start < previous || start > packed) return false;
        if (b == 0 && start != 0) return false;
        if (b > 0 && start - previous > LzxFrame + BlockSlack) return false;
        previous = start;
    }
    // The last block has no successor and runs to the end of the packed data, so its size is
    // checked here. With no blocks at all, previous is still 0 and the packed length itself must
    // keep to the bound.
    return packed - previous <= LzxFrame + BlockSlack;
}

// Whether an index chunk leads back to itself, which would send a lookup round for ever.
bool IndexCycles(const std::vector<Chunk>& chunks) {
    // Open marks a chunk on the path being walked, Done one whose children have all been followed.
    // Meeting an Open chunk again closes a cycle, while meeting a Done one only means that two
    // index chunks share a child.
    enum State : char { Unseen, Open, Done };
    std::vector<State> state(chunks.size(), Unseen);
    for (std::size_t root = 0; root < chunks.size(); ++root) {
        if (chunks[root].listing || state[root] != Unseen) continue;
        // Depth first, without recursion: (chunk, next child to visit).
        std::vector<std::pair<std::size_t, std::size_t>> stack{{root, 0}};
        state[root] = Open;
        while (!stack.empty()) {
            // These are references into the stack, and emplace_back below may move its storage.
            // The child counter is therefore advanced before the push, and neither name is used
            // after it.
            auto& [node, child] = stack.back();
            if (child == chunks[node].children.size()) {
                state[node] = Done;
                stack.pop_back();
                continue;
            }
            // Used as an index without a test, because CheckChmStructure refuses child numbers
            // outside the directory. If chunk 0 points to 1 and 1 back to 0, then 0 is still Open
            // when it is reached from 1, and the answer is true.
            const auto to = static_cast<std::size_t>(chunks[node].children[child++]);
            if (chunks[to].listing) continue;
            if (state[to] == Open) return true;
            if (state[to] == Unseen) {
                state[to] = Open;
                stack.emplace_back(to, 0);
            }
        }
    }
    return false;
}

} // namespace

// The order of the checks matters: each range is proved before anything is read through it, and
// later steps lean on earlier ones. One failed check rejects the whole file. A well-formed file
// without any named object gives an empty list, not nullopt.
std::optional<std::vector<ChmEntry>> CheckChmStructure(const QByteArray& bytes) {
    const Bytes file(bytes.constData(), static_cast<quint64>(bytes.size()));
    if (file.size() > quint64(MaxFileBytes)) return std::nullopt;

    // The file header.
    quint32 version = 0, headerLength = 0;
    quint64 dirOffset = 0, dirLength = 0, dataOffset = 0;
    // These reads are tested because nothing is known of the size yet. Once headerLength has
    // passed, the header reads below cannot fail: version 2 needs bytes up to 0x58 and version 3
    // up to 0x60.
    if (!file.same(0, "ITSF") || !file.u32(4, version) || !file.u32(8, headerLength)) return std::nullopt;
    if (version != 2 && version != 3) return std::nullopt;
    const quint32 minHeader = version == 3 ? ItsfV3Length : ItsfV2Length;
    if (headerLength < minHeader || headerLength > file.size()) return std::nullopt;
    file.u64(0x48, dirOffset);
    file.u64(0x50, dirLength);
    if (!Fits(dirOffset, dirLength, file.size())) return std::nullopt;
    // A version 2 header has no field for the start of the content, which then follows the
    // directory directly. The sum cannot wrap, as Fits has just placed both parts within the file.
    if (version == 3)
        file.u64(0x58, dataOffset);
    else
        dataOffset = dirOffset + dirLength;
    if (dataOffset > file.size()) return std::nullopt;

    // The directory header.
    quint32 itspVersion = 0, itspLength = 0, chunkLength = 0;
    qint32 root = 0, head = 0;
    if (dirLength < ItspLength || !file.same(dirOffset, "ITSP")) return std::nullopt;
    file.u32(dirOffset + 4, itspVersion);
    file.u32(dirOffset + 8, itspLength);
    file.u32(dirOffset + 0x10, chunkLength);
    file.i32(dirOffset + 0x1c, root);
    file.i32(dirOffset + 0x20, head);
    if (itspVersion != 1 || itspLength != ItspLength) return std::nullopt;
    if (chunkLength < MinChunk || chunkLength > MaxChunk) return std::nullopt;
    // The directory must be its header and whole chunks: a length of 84 + 2 * 4096 = 8276 gives 2
    // chunks. Every chunk then lies fully within the file, so its fixed fields are read without a
    // test.
    if ((dirLength - ItspLength) % chunkLength != 0) return std::nullopt;
    const quint64 chunkCount = (dirLength - ItspLength) / chunkLength;
    if (chunkCount == 0) return std::nullopt;
    const auto valid = [chunkCount](qint64 c) { return c >= 0 && quint64(c) < chunkCount; };
    // The first listing chunk must exist, while a root of -1 is accepted for a directory without
    // an index.
    if (!valid(head) || (root != -1 && !valid(root))) return std::nullopt;

    // Every directory chunk, and every entry in it.
    std::vector<Chunk> chunks(chunkCount);
    std::vector<ChmEntry> entries;
    for (quint64 c = 0; c < chunkCount; ++c) {
        const quint64 at = dirOffset + ItspLength + c * chunkLength;
        quint32 freeSpace = 0;
        file.u32(at + 4, freeSpace);
        Chunk& chunk = chunks[c];
        chunk.listing = file.same(at, "PMGL");
        if (!chunk.listing && !file.same(at, "PMGI")) return std::nullopt;
        const quint32 header = chunk.listing ? PmglHeader : PmgiHeader;
        // Keeps the end of the entries from falling before the end of the chunk's header. In a
        // chunk of 4096 bytes with 96 free, the entries stop at byte 4000.
        if (freeSpace > chunkLength - header) return std::nullopt;
        const quint64 end = at + chunkLength - freeSpace;
        if (chunk.listing) {
            qint32 previous = 0;
            file.i32(at + 12, previous);
            file.i32(at + 16, chunk.next);
            if ((previous != -1 && !valid(previous)) || (chunk.next != -1 && !valid(chunk.next)))
                return std::nullopt;
        }
        // Every entry takes at least a length byte and one byte of name, so p always advances and
        // the loop ends.
        for (quint64 p = at + header; p < end;) {
            quint64 nameLength = 0;
            if (!file.encint(p, end, nameLength) || nameLength == 0 || nameLength > quint64(MaxNameBytes))
                return std::nullopt;
            if (!Fits(p, nameLength, end)) return std::nullopt;
            const QByteArray name = file.slice(p, nameLength);
            // chmlib handles names as C strings, where a zero byte would cut the name short and
            // make it differ from the one checked here.
            if (name.contains('\0')) return std::nullopt;
            p += nameLength;
            if (!chunk.listing) {
                quint64 child = 0;
                // An index entry is a name and a chunk number. The bound lets IndexCycles use the
                // number directly as an index.
                if (!file.encint(p, end, child) || child >= chunkCount) return std::nullopt;
                chunk.children.push_back(static_cast<qint64>(child));
                continue;
            }
            ChmEntry e;
            e.name = name;
            if (!file.encint(p, end, e.section) || !file.encint(p, end, e.offset) ||
                !file.encint(p, end, e.length))
                return std::nullopt;
            if (e.section > 1) return std::nullopt;
            // Section 0 is stored plainly and can be held against the file now. Section 1 offsets
            // count in unpacked bytes, so their check waits until the reset table has given that
            // size.
            if (e.section == 0 && !Fits(e.offset, e.length, file.size() - dataOffset)) return std::nullopt;
            entries.push_back(e);
            // The directory may hold four times as many entries as may be kept, 16384, because
            // folders and internal names are counted here and dropped later.
            if (entries.size() > 4 * std::size_t(MaxObjects)) return std::nullopt;
        }
    }
    // The listing chunks chain from the first without a loop, and no index leads round.
    std::vector<bool> chained(chunkCount, false);
    // If chunk 0 leads to 1 and 1 back to 0, the second visit finds 0 marked and the file is
    // refused. The entries were gathered from every listing chunk, whether or not this chain
    // reaches it.
    for (qint64 c = head; c != -1; c = chunks[c].next) {
        if (!chunks[c].listing || chained[c]) return std::nullopt;
        chained[c] = true;
    }
    if (IndexCycles(chunks)) return std::nullopt;

    // The compressed section: its three records stored plainly, once each, and in shape.
    const ChmEntry* records[3] = {nullptr, nullptr, nullptr};
    // In the order content, control data, reset table, which the indexes below rely on. The
    // records point into entries, which must not grow from here on.
    const QByteArray* names[3] = {&ContentName, &ControlName, &ResetName};
    bool packed = false;
    for (const ChmEntry& e : entries) {
        if (e.section == 1 && e.length > 0) packed = true;
        for (int r = 0; r < 3; ++r) {
            if (e.name.compare(*names[r], Qt::CaseInsensitive) != 0) continue;
            if (records[r] || e.section != 0) return std::nullopt;
            records[r] = &e;
        }
    }
    const bool anyRecord = records[0] || records[1] || records[2];
    const bool allRecords = records[0] && records[1] && records[2];
    // The three records come together or not at all. A file with none of them passes as long as no
    // section 1 entry has a length.
    if ((packed || anyRecord) && !allRecords) return std::nullopt;
    // Stays 0 without a compressed section, so the test below then lets through only empty section
    // 1 entries at offset 0.
    quint64 unpacked = 0;
    if (allRecords) {
        if (!CheckControlData(file, dataOffset + records[1]->offset, records[1]->length)) return std::nullopt;
        if (!CheckResetTable(file, dataOffset + records[2]->offset, records[2]->length, records[0]->length,
                             unpacked))
            return std::nullopt;
    }

    // What the viewer needs: the named objects, each once, within the bounds.
    std::vector<ChmEntry> wanted;
    std::set<QByteArray> seen;
    quint64 total = 0;
    for (const ChmEntry& e : entries) {
        // Comes before the name filter, so entries the viewer skips are held to the bounds too.
        if (e.section == 1 && !Fits(e.offset, e.length, unpacked)) return std::nullopt;
        if (!e.name.startsWith('/') || e.name.endsWith('/')) continue;
        // Lookups ignore case, so "/A.htm" and "/a.htm" are one object. The first keeps its place
        // and later ones are dropped without failing the file.
        if (!seen.insert(e.name.toLower()).second) continue;
        if (e.length > MaxObjectBytes) return std::nullopt;
        total += e.length;
        if (total > MaxUnpackedBytes || int(wanted.size()) >= MaxObjects) return std::nullopt;
        wanted.push_back(e);
    }
    return wanted;
}

// The object "/a" holding "xy" is written as the magic, 'E', 2, "/a", 2, "xy", then 'Z' and the
// count 1. The numbers take four bytes, low byte first, which makes 26 bytes in all. No limit is
// enforced here; DecodeHelpObjects does that.
QByteArray EncodeHelpObjects(const std::vector<std::pair<QByteArray, QByteArray>>& objects) {
    QByteArray out = StreamMagic;
    auto number = [&out](quint32 v) {
        for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    for (const auto& [name, data] : objects) {
        out.append('E');
        number(static_cast<quint32>(name.size()));
        out.append(name);
        number(static_cast<quint32>(data.size()));
        out.append(data);
    }
    out.append('Z');
    number(static_cast<quint32>(objects.size()));
    return out;
}

// Trusts nothing in the stream: each length is held against the bytes left and the bounds before
// it is used. The result is the full set of objects or nullopt, never a part of it.
std::optional<QHash<QByteArray, QByteArray>> DecodeHelpObjects(const QByteArray& stream) {
    const Bytes in(stream.constData(), static_cast<quint64>(stream.size()));
    if (!in.same(0, StreamMagic.constData())) return std::nullopt;
    QHash<QByteArray, QByteArray> objects;
    quint64 total = 0;
    for (quint64 at = StreamMagic.size(); in.has(at, 1);) {
        const char kind = stream[static_cast<qsizetype>(at++)];
        quint32 n = 0;
        if (!in.u32(at, n)) return std::nullopt;
        at += 4;
        if (kind == 'Z') {
            // The end: the count of objects, then nothing more.
            if (n != quint32(objects.size()) || at != in.size()) return std::nullopt;
            return objects;
        }
        if (kind != 'E' || n == 0 || n > quint32(MaxNameBytes) || !in.has(at, n)) return std::nullopt;
        const QByteArray name = in.slice(at, n).toLower();
        at += n;
        quint32 length = 0;
        if (!name.startsWith('/') || !in.u32(at, length)) return std::nullopt;
        at += 4;
        total += length;
        if (length > MaxObjectBytes || total > MaxUnpackedBytes || !in.has(at, length)) return std::nullopt;
        // Names are compared in lower case, and here a repeated one fails the whole stream, where
        // CheckChmStructure merely skips it.
        if (objects.contains(name) || objects.size() >= MaxObjects) return std::nullopt;
        objects.insert(name, in.slice(at, length));
        at += length;
    }
    // Reached when the bytes run out before a 'Z' record, so a stream cut off between two objects
    // is refused as well.
    return std::nullopt;
}

qint64 MaxHelpStreamBytes() {
    // The largest stream DecodeHelpObjects can accept: all the data, plus for each object its name
    // and 9 bytes, the 'E' and two lengths. The 64 more than cover the magic and the closing
    // record, 8 + 5 bytes.
    return qint64(MaxUnpackedBytes) + qint64(MaxObjects) * (MaxNameBytes + 9) + 64;
}

qint64 MaxHelpFileBytes() { return MaxFileBytes; }

namespace {

// The ampersand has to come last. Done first, it would turn "&amp;lt;" into "&lt;" and then into
// "<", decoding the text twice.
QString DecodeEntities(QString s) {
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

} // namespace

// Turns "html\intro.htm" into "/html/intro.htm". Empty text becomes "/", which is why
// readSystemRecord tests for emptiness before calling this.
QString ChmPath(const QString& local) {
    QString p = local.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!p.startsWith(QLatin1Char('/'))) p.prepend(QLatin1Char('/'));
    return p;
}

// The keys must already be in lower case, as DecodeHelpObjects leaves them, because the lookups
// fold only the path they are given.
ChmFile ChmFile::FromObjects(QHash<QByteArray, QByteArray> objects) {
    ChmFile chm;
    chm.objects_ = std::move(objects);
    chm.readSystemRecord();
    chm.open_ = !chm.defaultTopic_.isEmpty() && chm.contains(chm.defaultTopic_);
    // Starting afresh also drops the objects and the title, so a file without a reachable default
    // topic answers every lookup with nothing.
    if (!chm.open_) chm = ChmFile();
    return chm;
}

// An object that exists but is empty gives an empty array; nullopt means there is no such object.
std::optional<QByteArray> ChmFile::object(const QString& path) const {
    const auto it = objects_.constFind(path.toUtf8().toLower());
    if (it == objects_.constEnd()) return std::nullopt;
    return *it;
}

bool ChmFile::contains(const QString& path) const { return objects_.contains(path.toUtf8().toLower()); }

// Looks the record up in objects_, which must therefore be filled first. If a code occurs more
// than once, the last usable record wins.
void ChmFile::readSystemRecord() {
    const auto system = object(QStringLiteral("/#SYSTEM"));
    if (!system) return;
    const QByteArray& d = *system;
    // A version number, then records of a 16-bit code, a 16-bit length and the data.
    auto word = [&d](qsizetype at) {
        // The casts to unsigned keep bytes of 0x80 and above from turning negative: 90 01 gives
        // 144 + 256 = 400.
        return static_cast<int>(static_cast<unsigned char>(d[at])) |
               (static_cast<int>(static_cast<unsigned char>(d[at + 1])) << 8);
    };
    for (qsizetype at = 4; at + 4 <= d.size();) {
        const int code = word(at);
        const int length = word(at + 2);
        at += 4;
        // A record that claims more bytes than are left ends the reading, and the values found
        // before it are kept.
        if (at + length > d.size()) break;
        QByteArray value = d.mid(at, length);
        const qsizetype nul = value.indexOf('\0');
        if (nul >= 0) value.truncate(nul);
        const QString text = QString::fromLatin1(value).trimmed();
        if (code == ContentsFileCode && !text.isEmpty()) contentsFile_ = ChmPath(text);
        if (code == DefaultTopicCode && !text.isEmpty()) defaultTopic_ = ChmPath(text);
        if (code == TitleCode) title_ = text;
        at += length;
    }
}

// Scans for the ul, object and param tags and ignores the rest of the markup. A list holding topic
// A, then an inner list holding B, gives A with B as its child.
std::vector<HelpTopic> ParseSitemap(const QByteArray& sitemap) {
    static const QRegularExpression tag(QStringLiteral(R"re(<\s*(/?)\s*(ul|object|param)\b([^>]*)>)re"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attribute(
        QStringLiteral(R"re((\w+)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re"));
    const QString text = QString::fromUtf8(sitemap);
    std::vector<HelpTopic> root;
    // The open lists, innermost last. The pointers lead into vectors that grow, so topics may be
    // added only to the last list: adding to an outer one could move the topic whose children an
    // inner pointer refers to.
    std::vector<std::vector<HelpTopic>*> lists;
    bool inObject = false;
    bool sitemapObject = false;
    HelpTopic pending;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const bool closing = !m.captured(1).isEmpty();
        const QString name = m.captured(2).toLower();
        QHash<QString, QString> attrs;
        for (auto a = attribute.globalMatch(m.captured(3)); a.hasNext();) {
            const auto am = a.next();
            const QString value = !am.captured(2).isNull()   ? am.captured(2)
                                  : !am.captured(3).isNull() ? am.captured(3)
                                                             : am.captured(4);
            attrs.insert(am.captured(1).toLower(), DecodeEntities(value));
        }
        if (name == QLatin1String("ul")) {
            if (!closing) {
                // The first list fills the root, and a later one fills the children of the topic
                // just before it. A list with no topic before it shares its parent's vector, and
                // is pushed all the same so that its closing tag has an entry to remove.
                if (lists.empty())
                    lists.push_back(&root);
                else if (!lists.back()->empty())
                    lists.push_back(&lists.back()->back().children);
                else
                    lists.push_back(lists.back());
            } else if (!lists.empty()) {
                lists.pop_back();
            }
        } else if (name == QLatin1String("object")) {
            if (!closing) {
                inObject = true;
                sitemapObject = attrs.value(QStringLiteral("type"))
                                    .compare(QLatin1String("text/sitemap"), Qt::CaseInsensitive) == 0;
                pending = HelpTopic{};
            } else if (inObject) {
                inObject = false;
                // A topic is added when its object closes, because its params come in between.
                // Objects of another type, outside a list or without a name are dropped.
                if (sitemapObject && !lists.empty() && !pending.name.isEmpty())
                    lists.back()->push_back(pending);
            }
        } else if (name == QLatin1String("param") && inObject) {
            const QString key = attrs.value(QStringLiteral("name")).toLower();
            // The first name given stays, while for local below the last one counts.
            if (key == QLatin1String("name") && pending.name.isEmpty())
                pending.name = attrs.value(QStringLiteral("value"));
            if (key == QLatin1String("local")) pending.local = attrs.value(QStringLiteral("value"));
        }
    }
    return root;
}

} // namespace tessivar
