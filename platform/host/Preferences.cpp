// The preference store: one JSON file, an object per prefix holding the keys and their typed
// values. Every change is written at once and atomically (a temporary file beside the store,
// flushed, then renamed over it), so the file is always either the old or the new store.
#include "ServedCall.h"
#include "io/RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

using nlohmann::json;

namespace {

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// The store as it is written: a line for each value, each value on its line as compact JSON,
// so the file grows with what it holds and never with how deep a value nests.
std::string StoreText(const json& prefs) {
    std::string text = "{";
    const char* between = "\n";
    for (const auto& [prefix, keys] : prefs.items()) {
        text += between + std::string("  ") + json(prefix).dump() + ": {";
        const char* inner = "\n";
        for (const auto& [key, value] : keys.items()) {
            text += inner + std::string("    ") + json(key).dump() + ": " + value.dump();
            inner = ",\n";
        }
        text += keys.empty() ? "}" : "\n  }";
        between = ",\n";
    }
    return text + (prefs.empty() ? "}\n" : "\n}\n");
}

// Writes the store; false with the file untouched when anything fails.
bool WriteStore(const Host& host) {
    const std::string& path = host.config.prefs_file;
    if (path.empty()) return true;
    std::string temp = path + ".tmp" + std::to_string(getpid());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, StoreText(host.prefs)) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    std::remove(temp.c_str());
    return false;
}

bool SavePreferenceFile(Host& host) {
    host.prefs_unsaved = !WriteStore(host);
    return !host.prefs_unsaved;
}

// Sets prefix.key and writes the store. Plug-ins store the same values run after run, and the
// flush of a write costs more than the rest of a short run, so a value the file already holds
// as written is not written again.
bool Store(Host& host, const std::string& prefix, const std::string& key, json value) {
    auto group = host.prefs.find(prefix);
    if (!host.prefs_unsaved && group != host.prefs.end()) {
        auto old = group->find(key);
        if (old != group->end() && old->dump() == value.dump()) return true;
    }
    host.prefs[prefix][key] = std::move(value);
    return SavePreferenceFile(host);
}

const json* Find(const char* prefix, const char* key) {
    if (!prefix || !key) return nullptr;
    auto group = g_host->prefs.find(prefix);
    if (group == g_host->prefs.end()) return nullptr;
    auto value = group->find(key);
    return value == group->end() ? nullptr : &*value;
}

AIErr Put(const char* prefix, const char* key, json value) {
    std::u32string decoded;
    if (!prefix || !key || !*key) return kSPBadParameterError;
    if (!FromUtf8(prefix, &decoded) || !FromUtf8(key, &decoded)) return kAIConversionErr;
    return Store(*g_host, prefix, key, std::move(value)) ? kSPNoError : kCantHappenErr;
}

AIErr GetBooleanPreference(const char* prefix, const char* key, AIBoolean* value) {
    const json* found = Find(prefix, key);
    if (!value) return kSPBadParameterError;
    if (!found) return kAIPreferenceNotFoundErr;
    if (found->is_boolean())
        *value = found->get<bool>();
    else if (found->is_number_integer())
        *value = found->get<int64_t>() != 0;
    else
        return kAIPreferenceTypeErr;
    return kSPNoError;
}

AIErr PutBooleanPreference(const char* prefix, const char* key, AIBoolean value) {
    return Put(prefix, key, value != 0);
}

AIErr GetIntegerPreference(const char* prefix, const char* key, ASInt32* value) {
    const json* found = Find(prefix, key);
    if (!value) return kSPBadParameterError;
    if (!found) return kAIPreferenceNotFoundErr;
    if (found->is_boolean()) {
        *value = found->get<bool>();
        return kSPNoError;
    }
    if (!found->is_number_integer()) return kAIPreferenceTypeErr;
    // Read as signed, an unsigned value above the signed range would wrap into it.
    if (found->is_number_unsigned() &&
        found->get<uint64_t>() > uint64_t(std::numeric_limits<ASInt32>::max()))
        return kAIPreferenceTypeErr;
    int64_t number = found->get<int64_t>();
    if (number < std::numeric_limits<ASInt32>::min() ||
        number > std::numeric_limits<ASInt32>::max())
        return kAIPreferenceTypeErr;
    *value = ASInt32(number);
    return kSPNoError;
}

AIErr PutIntegerPreference(const char* prefix, const char* key, ASInt32 value) {
    return Put(prefix, key, value);
}

AIErr GetRealPreference(const char* prefix, const char* key, double* value) {
    const json* found = Find(prefix, key);
    if (!value) return kSPBadParameterError;
    if (!found) return kAIPreferenceNotFoundErr;
    if (!found->is_number()) return kAIPreferenceTypeErr;
    *value = found->get<double>();
    return kSPNoError;
}

AIErr PutRealPreference(const char* prefix, const char* key, double value) {
    if (!std::isfinite(value)) return kSPBadParameterError; // JSON has no NaN or infinity
    return Put(prefix, key, value);
}

AIErr GetStringPreference(const char* prefix, const char* key, char* value, size_t capacity) {
    const json* found = Find(prefix, key);
    if (!value) return kSPBadParameterError;
    if (!found) return kAIPreferenceNotFoundErr;
    if (!found->is_string()) return kAIPreferenceTypeErr;
    const std::string& text = found->get_ref<const std::string&>();
    if (text.size() + 1 > capacity) return kSPBufferTooSmallError;
    std::memcpy(value, text.c_str(), text.size() + 1);
    return kSPNoError;
}

AIErr PutStringPreference(const char* prefix, const char* key, const char* value) {
    std::u32string decoded;
    if (!value) return kSPBadParameterError;
    if (!FromUtf8(value, &decoded)) return kAIConversionErr;
    return Put(prefix, key, std::string(value));
}

AIErr RemovePreference(const char* prefix, const char* key) {
    if (!Find(prefix, key)) return kAIPreferenceNotFoundErr;
    g_host->prefs[prefix].erase(key);
    return SavePreferenceFile(*g_host) ? kSPNoError : kCantHappenErr;
}

// A block is kept as {"block": "<two hex digits a byte>"}, which no other kind of preference
// looks like.
AIErr GetBlockPreference(const char* prefix, const char* key, void* buffer, size_t size) {
    const json* found = Find(prefix, key);
    if (!buffer && size > 0) return kSPBadParameterError;
    if (!found) return kAIPreferenceNotFoundErr;
    auto hex = found->is_object() ? found->find("block") : found->end();
    if (!found->is_object() || hex == found->end() || !hex->is_string())
        return kAIPreferenceTypeErr;
    const std::string& digits = hex->get_ref<const std::string&>();
    if (digits.size() != 2 * size) return kAIPreferenceTypeErr;
    auto nibble = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        int high = nibble(digits[2 * i]), low = nibble(digits[2 * i + 1]);
        if (high < 0 || low < 0) return kAIPreferenceTypeErr;
        bytes[i] = static_cast<unsigned char>(high << 4 | low);
    }
    if (size > 0) std::memcpy(buffer, bytes.data(), size);
    return kSPNoError;
}

AIErr PutBlockPreference(const char* prefix, const char* key, const void* buffer, size_t size) {
    if (!buffer && size > 0) return kSPBadParameterError;
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < size; ++i) {
        unsigned char byte = static_cast<const unsigned char*>(buffer)[i];
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return Put(prefix, key, json{{"block", hex}});
}

AIPreferenceSuite suite;

// A store holds small values a level or two below their prefix; larger or deeper files are not
// stores of ours and are refused before they are parsed.
constexpr uint64_t kMaxStoreBytes = 4 << 20;
constexpr int kMaxStoreNesting = 32;

// How deep the arrays and objects of a JSON text nest (strings skipped).
int Nesting(std::string_view text) {
    int depth = 0, deepest = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

} // namespace

bool LoadPreferenceFile(Host& host, std::string* error) {
    const std::string& path = host.config.prefs_file;
    if (path.empty()) return true;
    std::string text;
    std::string reason = qmio::ReadRegularFile(path, kMaxStoreBytes, &text);
    if (reason == std::strerror(ENOENT)) return true; // a first run starts empty
    if (!reason.empty()) {
        *error = path + ": cannot read the preference file (" + reason + ")";
        return false;
    }
    if (Nesting(text) > kMaxStoreNesting) {
        *error = path + ": the preference file nests deeper than " +
                 std::to_string(kMaxStoreNesting) + " levels";
        return false;
    }
    json store = json::parse(text, nullptr, false);
    if (store.is_discarded()) {
        *error = path + ": the preference file is not valid JSON";
        return false;
    }
    if (!store.is_object()) {
        *error = path + ": the preference file does not hold an object";
        return false;
    }
    for (const auto& [prefix, keys] : store.items()) {
        if (!keys.is_object()) {
            *error = path + ": preference prefix \"" + prefix + "\" does not hold an object";
            return false;
        }
    }
    host.prefs = std::move(store);
    return true;
}

void RegisterPreferenceSuite(Host& host) {
    QM_SERVE(kAIPreferenceSuite, suite, GetBooleanPreference, GetBooleanPreference);
    QM_SERVE(kAIPreferenceSuite, suite, PutBooleanPreference, PutBooleanPreference);
    QM_SERVE(kAIPreferenceSuite, suite, GetIntegerPreference, GetIntegerPreference);
    QM_SERVE(kAIPreferenceSuite, suite, PutIntegerPreference, PutIntegerPreference);
    QM_SERVE(kAIPreferenceSuite, suite, GetRealPreference, GetRealPreference);
    QM_SERVE(kAIPreferenceSuite, suite, PutRealPreference, PutRealPreference);
    QM_SERVE(kAIPreferenceSuite, suite, GetStringPreference, GetStringPreference);
    QM_SERVE(kAIPreferenceSuite, suite, PutStringPreference, PutStringPreference);
    QM_SERVE(kAIPreferenceSuite, suite, RemovePreference, RemovePreference);
    QM_SERVE(kAIPreferenceSuite, suite, GetBlockPreference, GetBlockPreference);
    QM_SERVE(kAIPreferenceSuite, suite, PutBlockPreference, PutBlockPreference);
    ServeSuite(host, kAIPreferenceSuite, {6, 7, 7, 7}, {Layout(suite)});
}

bool host_set_pref(Host* host, const std::string& assignment, std::string* error) {
    size_t equals = assignment.find('=');
    size_t dot = assignment.find('.');
    if (equals == std::string::npos || dot == std::string::npos || dot == 0 || dot + 1 >= equals) {
        if (error) *error = "\"" + assignment + "\" is not PREFIX.KEY=VALUE";
        return false;
    }
    std::string prefix = assignment.substr(0, dot);
    std::string key = assignment.substr(dot + 1, equals - dot - 1);
    std::string text = assignment.substr(equals + 1);
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded() || !(value.is_number() || value.is_boolean() || value.is_string()))
        value = text;
    std::u32string decoded;
    if (value.is_string() && !FromUtf8(value.get<std::string>(), &decoded)) {
        if (error) *error = "the value of \"" + prefix + "." + key + "\" is not UTF-8";
        return false;
    }
    if (!Store(*host, prefix, key, std::move(value))) {
        if (error) *error = host->config.prefs_file + ": cannot write the preference file";
        return false;
    }
    return true;
}

std::string host_prefs_json(Host* host) {
    return host->prefs.dump();
}
