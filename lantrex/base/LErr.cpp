/*
 * Records failures, writes formatted messages and hex dumps to a log stream, and opens or closes
 * that stream. The error record merely borrows its stream, and logging or dumping without one does
 * nothing. LLog tracks whether the stream was opened here, so that LLog_Close closes its own
 * streams and leaves borrowed ones open.
 */
#include "lantrex/base/LErr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lantrex/base/ShareFILE.h"

namespace lbase {

void LErr_Init(LErr* err, FILE* log)
{
    if (!err) return;
    err->log = log;
    err->causes = 0;
    err->count = 0;
}

// Causes accumulate while the count falls: kLErr_Read followed by kLErr_Memory leaves causes 20
// and count -2.
std::int32_t LErr_SetFatal(LErr* err, std::uint32_t causes)
{
    if (!err) return -1;
    err->causes |= causes;
    return --err->count;
}

// Counts a failure without naming a cause, so count can be non-zero while causes is still 0.
std::int32_t LErr_SetError(LErr* err)
{
    if (!err) return -1;
    return --err->count;
}

int LLog_VPrint(FILE* stream, const char* format, va_list args)
{
    if (!stream || !format) return 0;
    return vfprintf(stream, format, args);
}

int LErr_Log(LErr* err, const char* format, ...)
{
    if (!err || !err->log) return 0;
    va_list args;
    va_start(args, format);
    int result = LLog_VPrint(err->log, format, args);
    va_end(args);
    return result;
}

namespace {

void DumpLineBody(FILE* out, const std::uint8_t* bytes, int count)
{
    for (int i = 0; i < count; ++i) fprintf(out, "%02X ", bytes[i]);
    // Control bytes print as dots to keep each dump line on one line; bytes from 127 up are
    // written raw.
    for (int i = 0; i < count; ++i) fputc(bytes[i] < 32 ? '.' : bytes[i], out);
    fputc('\n', out);
}

}  // namespace

// Dumps from the start of the file and rewinds it afterwards, so the caller's read position is
// lost.
int LErr_DumpSF(LErr* err, ShareFILE* file, std::int32_t limit)
{
    if (!err || !err->log || !file) return 0;
    ShareFILE_Seek(file, 0, 0);
    for (;;) {
        if (file->partLength < 0 || file->position >= file->partLength) break;
        std::uint32_t offset = static_cast<std::uint32_t>(file->position);
        // Tested only at line starts, so a limit of 20 still dumps 32 bytes when the file has
        // them. A limit of 0 or less dumps everything.
        if (limit > 0 && offset >= static_cast<std::uint32_t>(limit)) break;
        std::uint8_t line[16];
        int count = 0;
        bool failed = false;
        while (count < 16 && file->position < file->partLength) {
            int byte = ShareFILE_GetcForce(file);
            if (byte < 0) {
                failed = true;
                break;
            }
            line[count++] = static_cast<std::uint8_t>(byte);
        }
        // Bytes read before a failure are still printed before the loop ends.
        if (count > 0) {
            fprintf(err->log, "%08" PRIx32 " %08" PRIu32 ": ", offset, offset);
            DumpLineBody(err->log, line, count);
        }
        if (failed || count == 0) break;
    }
    ShareFILE_Seek(file, 0, 0);
    return 0;
}

int LErr_DumpMem(LErr* err, const void* memory, std::uint32_t length)
{
    if (!err || !err->log || !memory) return 0;
    const auto* bytes = static_cast<const std::uint8_t*>(memory);
    for (std::uint32_t offset = 0; offset < length; offset += 16) {
        // The last line may be short: length 20 gives lines of 16 and 4 bytes.
        int count = static_cast<int>(length - offset < 16 ? length - offset : 16);
        fprintf(err->log, "%08" PRId32 ": ", static_cast<std::int32_t>(offset));
        DumpLineBody(err->log, bytes + offset, count);
    }
    return 0;
}

namespace {

// A log file under a fresh private folder, created exclusively, so nobody can plant a link
// under the name beforehand.
FILE* OpenPrivateTempLog(LLog* log)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/llog-XXXXXX";
    // sizeof counts the terminating zero, so the finished path is sure to fit log->name.
    if (folder.size() + sizeof("/llog.log") > sizeof(log->name)) return nullptr;
    // mkdtemp replaces the X's in place, so folder holds the real name from here on.
    if (!mkdtemp(folder.data())) return nullptr;
    std::string path = folder + "/llog.log";
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        rmdir(folder.c_str());
        return nullptr;
    }
    FILE* stream = fdopen(fd, "a");
    if (!stream) {
        // The descriptor passes to the stream only when fdopen succeeds; until then it must be
        // closed here.
        close(fd);
        unlink(path.c_str());
        rmdir(folder.c_str());
        return nullptr;
    }
    std::memcpy(log->name, path.c_str(), path.size() + 1);
    return stream;
}

}  // namespace

// Without a file name it tries the private folder, then llog.log in the current directory; only
// the private path is stored in log->name. An earlier stream is overwritten without being closed,
// so call LLog_Close before reusing a log.
FILE* LLog_Open(LLog* log, const char* fileName)
{
    if (!log) return nullptr;
    FILE* stream = nullptr;
    if (fileName) {
        stream = fopen(fileName, "a");
    } else {
        stream = OpenPrivateTempLog(log);
        if (!stream) stream = fopen("llog.log", "a");
    }
    log->stream = stream;
    log->openedHere = 1;
    return stream;
}

FILE* LLog_Init(LLog* log, FILE* stream)
{
    if (!log) return stream;
    log->stream = stream;
    log->openedHere = 0;
    return stream;
}

void LLog_Close(LLog* log)
{
    if (!log) return;
    // openedHere is 1 even after a failed open, hence the separate stream test.
    if (log->stream && log->openedHere == 1) fclose(log->stream);
    log->stream = nullptr;
    log->openedHere = 0;
}

}  // namespace lbase
