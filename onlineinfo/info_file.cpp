#include "info_file.h"

#include "bounded_file.h"
#include "folder_chain.h"
#include "news_errors.h"
#include "news_messages.h"
#include "news_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxFileSize = 64u << 20;

void PutLe(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutArchiveString(std::string& out, const std::string& utf8) {
    std::u16string units;
    if (!Utf8ToUtf16(utf8, units)) Utf8ToUtf16(RepairUtf8(utf8), units);
    out += "\xFF\xFE\xFF";
    size_t n = units.size();
    if (n <= 254) {
        PutLe(out, n, 1);
    } else if (n <= 0xFFFD) {
        out += '\xFF';
        PutLe(out, n, 2);
    } else {
        out += "\xFF\xFF\xFF";
        PutLe(out, n, 4);
    }
    for (char16_t u : units)
        PutLe(out, u, 2);
}

struct Reader {
    const std::string& bytes;
    size_t pos = 0;

    size_t Left() const { return bytes.size() - pos; }
    bool Get(uint64_t& v, int n) {
        if (Left() < static_cast<size_t>(n)) return false;
        v = 0;
        for (int i = 0; i < n; ++i)
            v |= uint64_t(static_cast<unsigned char>(bytes[pos + i])) << (8 * i);
        pos += n;
        return true;
    }
};

// The length of an archive string, and whether it carried the Unicode tag.
int32_t ReadLength(Reader& r, uint64_t& length, bool& unicode) {
    unicode = false;
    for (int tags = 0;; ++tags) {
        uint64_t v;
        if (!r.Get(v, 1)) return kErrHandleEof;
        if (v < 0xFF) return length = v, kNewsOk;
        if (!r.Get(v, 2)) return kErrHandleEof;
        if (v == 0xFFFE) {
            if (tags > 0) return kErrInvalidData; // one tag only
            unicode = true;
            continue;
        }
        if (v < 0xFFFF) return length = v, kNewsOk;
        if (!r.Get(v, 4)) return kErrHandleEof;
        if (v == 0xFFFFFFFFu) return kErrInvalidData; // 64-bit lengths never fit a file
        return length = v, kNewsOk;
    }
}

int32_t ReadArchiveString(Reader& r, std::string& out) {
    uint64_t length;
    bool unicode;
    int32_t err = ReadLength(r, length, unicode);
    if (err != kNewsOk) return err;
    uint64_t size = unicode ? length * 2 : length;
    if (size > r.Left()) return kErrHandleEof; // checked before anything is allocated
    if (unicode) {
        std::u16string units(length, u'\0');
        for (auto& u : units) {
            uint64_t v = 0; // the length was checked against what is left, so Get succeeds
            r.Get(v, 2);
            u = static_cast<char16_t>(v);
        }
        out = Utf16ToUtf8(units);
    } else {
        out = RepairUtf8(r.bytes.substr(r.pos, length));
        r.pos += length;
    }
    return kNewsOk;
}

int32_t ReadRecord(Reader& r, InfoItem& item) {
    uint64_t confirmed;
    if (!r.Get(confirmed, 4)) return kErrHandleEof;
    item.confirmed = static_cast<int32_t>(static_cast<uint32_t>(confirmed));
    for (std::string* s : {&item.release_date, &item.title, &item.details, &item.url}) {
        int32_t err = ReadArchiveString(r, *s);
        if (err != kNewsOk) return err;
    }
    return kNewsOk;
}

void ShowOpenFailed(const NewsUi& ui) {
    ui.show_message(ui.context, NewsMessage(kMsgOpenFailed, UserNewsLanguage()));
}

size_t PathLength(const std::string& path) {
    std::u16string units;
    return Utf8ToUtf16(path, units) ? units.size() : path.size();
}

bool WriteAll(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

// Writes items as the data file at path through a temporary file renamed over it. 0, or the
// code of the failure, with the old file left as it was.
int32_t WriteInfoFileAtomically(const std::string& path, const std::vector<InfoItem>& items) {
    std::string temp = path + ".XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return NewsErrorFromErrno(errno);
    int fail = 0;
    if (!WriteAll(fd, WriteInfoArchive(items)) || fsync(fd) != 0) fail = errno ? errno : EIO;
    if (close(fd) != 0 && fail == 0) fail = errno;
    if (fail == 0 && rename(temp.c_str(), path.c_str()) != 0) fail = errno;
    if (fail == 0) return kNewsOk;
    unlink(temp.c_str());
    return NewsErrorFromErrno(fail);
}

// Keeps a damaged data file under a name of its own beside it, never replacing an earlier
// copy: "VEZivideDave.dat.damaged", then ".damaged.2" and on. Returns the name, or empty
// when no copy could be made.
std::string KeepDamagedFile(const std::string& path) {
    for (int n = 1; n <= 100; ++n) {
        std::string kept = path + ".damaged" + (n > 1 ? "." + std::to_string(n) : "");
        if (link(path.c_str(), kept.c_str()) == 0) return kept;
        if (errno != EEXIST) break;
    }
    return "";
}

// The data file is damaged: the run goes on with the records read before the fault, which
// take the damaged file's place, so that later runs read them too. The damaged bytes stay in
// a copy beside it. False when no copy could be made: then nothing is changed.
bool RecoverDamagedFile(const std::string& path, const std::vector<InfoItem>& records) {
    std::string kept = KeepDamagedFile(path);
    if (kept.empty()) return false;
    if (WriteInfoFileAtomically(path, records) != kNewsOk)
        unlink(path.c_str()); // the copy holds its bytes; no later run meets it again
    std::fprintf(stderr, "Heraldix: %s was damaged and is kept as %s; records read: %zu\n",
                 path.c_str(), kept.c_str(), records.size());
    return true;
}

} // namespace

std::string InfoFilePath(const std::string& data_folder) {
    return data_folder + "/VEZivideDave.dat";
}

std::string WriteInfoArchive(const std::vector<InfoItem>& items) {
    std::string out;
    PutLe(out, items.size(), 4);
    for (const InfoItem& item : items) {
        PutLe(out, static_cast<uint32_t>(item.confirmed), 4);
        PutArchiveString(out, item.release_date);
        PutArchiveString(out, item.title);
        PutArchiveString(out, item.details);
        PutArchiveString(out, item.url);
    }
    return out;
}

int32_t ReadInfoArchive(const std::string& bytes, std::vector<InfoItem>& items) {
    items.clear();
    Reader r{bytes};
    uint64_t count;
    if (!r.Get(count, 4)) return kErrHandleEof;
    // A record takes at least 8 bytes (confirmed value and four one-byte lengths), so no
    // more can follow than that: a larger count is not trusted with the memory.
    items.reserve(std::min<uint64_t>(count, r.Left() / 8));
    for (uint64_t i = 0; i < count; ++i) {
        InfoItem item;
        int32_t err = ReadRecord(r, item);
        if (err != kNewsOk) return err;
        items.push_back(std::move(item));
    }
    return kNewsOk;
}

int32_t LoadInfoFile(NewsAppData& app, const NewsUi& ui) {
    app.stored.clear();
    std::string path = InfoFilePath(app.data_folder);
    if (PathLength(path) > kMaxInfoPath) {
        ShowOpenFailed(ui);
        return kErrFilenameTooLong;
    }
    std::string bytes;
    int32_t err = ReadBoundedFile(path, kMaxFileSize, bytes);
    if (err == kErrFileNotFound || err == kErrPathNotFound) return kNewsOk;
    bool damaged = err == kErrFileTooLarge;
    if (err == kNewsOk) {
        err = ReadInfoArchive(bytes, app.stored);
        damaged = err != kNewsOk;
    }
    if (damaged && RecoverDamagedFile(path, app.stored)) return kNewsOk;
    if (err != kNewsOk) {
        app.stored.clear();
        ShowOpenFailed(ui);
    }
    return err;
}

int32_t SaveInfoFile(const NewsAppData& app, const NewsUi& ui) {
    std::string path = InfoFilePath(app.data_folder);
    if (PathLength(path) > kMaxInfoPath) {
        ShowOpenFailed(ui);
        return kErrFilenameTooLong;
    }
    CreateFolderChain(app.data_folder); // a failure shows in the open below
    int32_t err = WriteInfoFileAtomically(path, app.current);
    if (err != kNewsOk) ShowOpenFailed(ui);
    return err;
}
