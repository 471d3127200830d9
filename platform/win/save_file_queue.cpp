#include "save_file_queue.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

bool ReadQueue(const std::string& path, std::vector<std::string>* answers) {
    std::ifstream in(path);
    if (!in) return true; // no file: nothing queued
    std::string line;
    while (std::getline(in, line)) {
        auto answer = nlohmann::json::parse(line, nullptr, false);
        if (!answer.is_string()) return false;
        answers->push_back(answer.get<std::string>());
    }
    return !in.bad();
}

} // namespace

bool WriteSaveFileQueue(const std::string& path, const std::vector<std::string>& answers,
                        std::string* error) {
    std::string text;
    try {
        for (const auto& answer : answers)
            text += nlohmann::json(answer).dump() + "\n";
    } catch (const nlohmann::json::exception&) {
        *error = "a save-file answer that is not UTF-8";
        return false;
    }
    // The rest of the queue goes to a new file that then takes the queue's place, so a reader
    // never sees half of it.
    std::string temporary = path + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        *error = path + ": cannot be written";
        return false;
    }
    bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        *error = path + ": cannot be written";
    }
    return ok;
}

QueuedAnswer TakeSaveFileAnswer(std::string* answer) {
    const char* path = std::getenv(kSaveFileQueueVariable);
    if (path == nullptr || *path == '\0') return QueuedAnswer::NoQueue;
    std::vector<std::string> answers;
    if (!ReadQueue(path, &answers)) return QueuedAnswer::Unreadable;
    if (answers.empty()) return QueuedAnswer::Empty;
    std::string error;
    if (!WriteSaveFileQueue(path, {answers.begin() + 1, answers.end()}, &error))
        return QueuedAnswer::Unreadable;
    *answer = answers.front();
    return QueuedAnswer::Taken;
}
