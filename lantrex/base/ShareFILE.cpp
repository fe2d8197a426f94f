/*
 * Reads a byte range, the part, out of a stream, a descriptor or a memory block through a private
 * cache. Positions are relative to the part, and cache_it adds the part's offset when it fetches.
 * Read and Getc take bytes from the cache and call cache_it when it runs short, while Seek just
 * moves the position or empties the cache. Both readers first demand a real seek before the next
 * fetch, so one source can serve several handles that move it in turn. Closing a handle frees its
 * cache and leaves the source open.
 */
#include "lantrex/base/ShareFILE.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace lbase {

namespace {

constexpr std::uint32_t kMaxCache = 0x7fffffff;

// The memory comes from malloc, so it must go back through free, as ShareFILE_Close does; the
// placement new sets the default field values. Reading needs a cacheSize of at least 1, because
// cache_it gets no bytes into a room of 0.
ShareFILE* NewShareFILE(std::uint32_t kind, std::uint32_t cacheSize, std::uint32_t partOffset,
                        std::uint32_t partLength)
{
    auto* file = static_cast<ShareFILE*>(std::malloc(sizeof(ShareFILE)));
    if (!file) return nullptr;
    new (file) ShareFILE();
    file->kind = kind;
    file->partOffset = partOffset;
    // A failed size of -1 passes through the unsigned parameter and is -1 again here; cache_it
    // then refuses to fetch.
    file->partLength = static_cast<std::int32_t>(partLength);
    file->cacheSize = std::min(cacheSize, kMaxCache);
    if (file->cacheSize > 0) {
        file->cache = static_cast<std::uint8_t*>(std::malloc(file->cacheSize));
        if (!file->cache) {
            std::free(file);
            return nullptr;
        }
    }
    return file;
}

// The position stays, so the next fill starts there. The buffer is kept for reuse.
void EmptyCache(ShareFILE* file)
{
    file->bytesLeft = 0;
    file->cursor = nullptr;
}

// bytes must not exceed bytesLeft. position + bytesLeft stays the same, and cache_it relies on
// that sum as the place where the next source byte belongs.
void Consume(ShareFILE* file, std::uint32_t bytes)
{
    file->cursor += bytes;
    file->bytesLeft -= bytes;
    file->position = static_cast<std::int32_t>(static_cast<std::uint32_t>(file->position) + bytes);
}

}  // namespace

// The stream remains the caller's and must stay open as long as the handle is read. The part is
// not checked against the real size.
ShareFILE* ShareFILE_OpenStreamPart(FILE* stream, std::uint32_t cacheSize, std::uint32_t partOffset,
                                    std::uint32_t partLength)
{
    if (!stream) return nullptr;
    ShareFILE* file = NewShareFILE(kShareFILE_Stream, cacheSize, partOffset, partLength);
    if (file) file->stream = stream;
    return file;
}

ShareFILE* ShareFILE_OpenHandlePart(int handle, std::uint32_t cacheSize, std::uint32_t partOffset,
                                    std::uint32_t partLength)
{
    if (handle < 0) return nullptr;
    ShareFILE* file = NewShareFILE(kShareFILE_Handle, cacheSize, partOffset, partLength);
    if (file) file->handle = handle;
    return file;
}

// The block is not copied as a whole, so it must outlive the handle's reads.
ShareFILE* ShareFILE_OpenMemoryPart(const void* memory, std::uint32_t cacheSize, std::uint32_t partOffset,
                                    std::uint32_t partLength)
{
    if (!memory) return nullptr;
    ShareFILE* file = NewShareFILE(kShareFILE_Memory, cacheSize, partOffset, partLength);
    if (file) file->memory = static_cast<const std::uint8_t*>(memory);
    return file;
}

// Measuring the size also moves the stream to its beginning.
ShareFILE* ShareFILE_OpenStream(FILE* stream, std::uint32_t cacheSize)
{
    if (!stream) return nullptr;
    return ShareFILE_OpenStreamPart(stream, cacheSize, 0, static_cast<std::uint32_t>(fpsize(stream)));
}

ShareFILE* ShareFILE_OpenHandle(int handle, std::uint32_t cacheSize)
{
    if (handle < 0) return nullptr;
    return ShareFILE_OpenHandlePart(handle, cacheSize, 0, static_cast<std::uint32_t>(fdsize(handle)));
}

ShareFILE* ShareFILE_OpenMemory(const void* memory, std::uint32_t cacheSize, std::uint32_t length)
{
    return ShareFILE_OpenMemoryPart(memory, cacheSize, 0, length);
}

// The null result lets a caller clear its pointer in the same statement.
ShareFILE* ShareFILE_Close(ShareFILE* file)
{
    if (file) {
        std::free(file->cache);
        std::free(file);
    }
    return nullptr;
}

// Tries to have `wanted` bytes cached. A result of 0 does not promise them: at the end of the
// part, or after a short read, fewer or none may be there, so callers check bytesLeft. -1 means
// that nothing could be fetched.
int cache_it(ShareFILE* file, std::uint32_t wanted)
{
    if (file->bytesLeft >= wanted) return 0;
    if (file->bytesLeft > 0) {
        // Unread bytes slide to the front so that new ones can be appended behind them; the ranges
        // may overlap.
        if (file->cursor != file->cache) std::memmove(file->cache, file->cursor, file->bytesLeft);
        file->cursor = file->cache;
        if (file->cacheSize < wanted) {
            // Never grow beyond what the part still holds: more could not be filled anyway.
            std::int64_t inPart = static_cast<std::int64_t>(file->partLength) - file->position;
            std::uint32_t target = wanted;
            // With a part of 100 bytes, position 90, 4 bytes cached and 50 wanted, the target is
            // 10.
            if (inPart >= file->bytesLeft && inPart < static_cast<std::int64_t>(target))
                target = static_cast<std::uint32_t>(inPart);
            if (file->cacheSize < target) {
                auto* grown = static_cast<std::uint8_t*>(std::realloc(file->cache, target));
                // After a failed realloc the old block is still valid and still owned by the
                // handle, so dropping its content is enough.
                if (!grown) {
                    EmptyCache(file);
                    return -1;
                }
                file->cache = grown;
                file->cursor = grown;
                file->cacheSize = target;
            }
        }
    }
    if (file->position < 0) return -1;

    std::int64_t end = static_cast<std::int64_t>(file->position) + file->bytesLeft;
    // The cache already reaches the end of the part. This is no error, even with nothing left in
    // it.
    if (end == file->partLength) return 0;
    if (end > file->partLength) return -1;
    std::uint32_t room = file->cacheSize - file->bytesLeft;
    // Without this cut the fill would run into whatever follows the part in the same source.
    if (static_cast<std::int64_t>(room) > file->partLength - end)
        room = static_cast<std::uint32_t>(file->partLength - end);
    std::int64_t sourceOffset = static_cast<std::int64_t>(file->partOffset) + end;

    // One seek serves a whole Read: later fills continue where the previous one ended. Memory is
    // addressed directly and needs none. A failed seek leaves the flag set for the next try.
    if (file->mustSeek) {
        if (file->kind == kShareFILE_Stream) {
            clearerr(file->stream);
            if (fseeko(file->stream, static_cast<off_t>(sourceOffset), SEEK_SET) != 0) return -1;
        } else if (file->kind == kShareFILE_Handle) {
            if (lseek(file->handle, static_cast<off_t>(sourceOffset), SEEK_SET) < 0) return -1;
        }
        file->mustSeek = 0;
    }

    std::uint8_t* into = file->cache + file->bytesLeft;
    std::size_t got = 0;
    if (room > 0) {
        if (file->kind == kShareFILE_Stream) {
            got = fread(into, 1, room, file->stream);
        } else if (file->kind == kShareFILE_Handle) {
            ssize_t n = read(file->handle, into, room);
            // A failed read counts as no data and takes the error path below.
            got = n < 0 ? 0 : static_cast<std::size_t>(n);
        } else if (file->kind == kShareFILE_Memory) {
            std::memcpy(into, file->memory + sourceOffset, room);
            got = room;
        }
    }
    // The part promised more bytes but none came. The source position is no longer relied on, so
    // the next fill seeks again.
    if (got == 0) {
        file->mustSeek = 1;
        return -1;
    }
    file->bytesLeft += static_cast<std::uint32_t>(got);
    // Correct in both cases: leftover bytes were moved to the front, and an emptied cache had a
    // null cursor.
    file->cursor = file->cache;
    return 0;
}

// Does not touch the source and does not check the end of the part; a bad position shows up at the
// next read.
int ShareFILE_Seek(ShareFILE* file, std::int32_t offset, int whence)
{
    if (!file) return 0;
    switch (whence) {
    case 0:
        // A target inside the cache keeps it: at position 100 with 50 bytes cached, offset 120
        // consumes 20 and leaves 30. Offset 150 is just outside and empties it.
        if (file->cursor && file->bytesLeft > 0 && file->position <= offset &&
            static_cast<std::int64_t>(offset) < static_cast<std::int64_t>(file->position) + file->bytesLeft) {
            Consume(file, static_cast<std::uint32_t>(offset - file->position));
        } else {
            EmptyCache(file);
            file->position = offset;
        }
        break;
    case 1:
        // A relative move needs a valid starting point.
        if (file->position < 0) {
            EmptyCache(file);
            return -1;
        }
        // Backward moves drop the cache even if the bytes are still in the buffer, because
        // consumed bytes are not tracked.
        if (file->cursor && file->bytesLeft > 0 && offset >= 0 && static_cast<std::uint32_t>(offset) < file->bytesLeft) {
            Consume(file, static_cast<std::uint32_t>(offset));
        } else {
            EmptyCache(file);
            file->position = static_cast<std::int32_t>(static_cast<std::uint32_t>(file->position) +
                                                       static_cast<std::uint32_t>(offset));
        }
        break;
    case 2:
        EmptyCache(file);
        file->position = file->partLength;
        break;
    default:
        break;
    }
    return 0;
}

// Returns the number of complete elements, which is less than count at the end of the part or
// after a failure.
std::uint32_t ShareFILE_Read(void* buffer, std::uint32_t elementSize, std::uint32_t count, ShareFILE* file)
{
    if (!buffer || !file || elementSize == 0) return 0;
    file->mustSeek = 1;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::uint32_t done = 0;
    while (done < count) {
        // Keeps batch * elementSize within 0x7fffffff; for 4-byte elements a batch is at most
        // 536870911.
        std::uint32_t batch = std::min(count - done, kMaxCache / elementSize);
        if (cache_it(file, batch * elementSize) != 0) break;
        if (file->bytesLeft >= elementSize) {
            // The cache may hold fewer elements than asked for; the loop comes back for the rest.
            std::uint32_t whole = std::min(file->bytesLeft / elementSize, batch);
            std::uint32_t bytes = whole * elementSize;
            std::memcpy(out, file->cursor, bytes);
            Consume(file, bytes);
            out += bytes;
            done += whole;
            continue;
        }
        // Less than one element cached: complete it piece by piece, or give it back.
        if (static_cast<std::int64_t>(file->position) + elementSize > file->partLength) break;
        // Kept so that an element that cannot be completed can be undone.
        std::int32_t start = file->position;
        std::uint32_t have = 0;
        bool complete = true;
        while (have < elementSize) {
            if (file->bytesLeft > 0 && file->cursor) {
                std::uint32_t take = std::min(file->bytesLeft, elementSize - have);
                std::memcpy(out + have, file->cursor, take);
                Consume(file, take);
                have += take;
                continue;
            }
            // With an empty cache cache_it does not enlarge the buffer, so a 10-byte element
            // passes through a 4-byte cache as 4 + 4 + 2. The second test is needed because 0 may
            // come back with nothing cached.
            if (cache_it(file, elementSize - have) != 0 || file->bytesLeft == 0) {
                complete = false;
                break;
            }
        }
        if (!complete) {
            // The position returns to the start of the broken element, so a later read begins
            // there. Its first bytes may already be in the caller's buffer but are not counted.
            file->position = start;
            EmptyCache(file);
            file->mustSeek = 1;
            break;
        }
        out += elementSize;
        ++done;
    }
    return done;
}

// The byte is read as unsigned, so 0xFF gives 255 and cannot be confused with the -1 for end or
// failure.
int ShareFILE_Getc(ShareFILE* file)
{
    if (!file) return -1;
    file->mustSeek = 1;
    if (file->bytesLeft == 0 || !file->cursor) {
        if (cache_it(file, 1) != 0) return -1;
        // At the end of the part cache_it reports success with an empty cache, so this test is
        // what detects the end.
        if (file->bytesLeft == 0 || !file->cursor) return -1;
    }
    int byte = *file->cursor;
    Consume(file, 1);
    return byte;
}

int ShareFILE_GetcForce(ShareFILE* file) { return ShareFILE_Getc(file); }

std::int32_t ShareFILE_Tell(const ShareFILE* file) { return file ? file->position : -1; }

// Non-zero (-1) means at the end, also for a null handle or a negative position. It depends on the
// position alone, so it turns true once the last byte is consumed, without a failed read first. An
// unknown, negative length gives 0.
int ShareFILE_Eof(const ShareFILE* file)
{
    if (!file || file->position < 0) return -1;
    if (file->partLength < 0) return 0;
    return file->position >= file->partLength ? -1 : 0;
}

std::int32_t ShareFILE_Length(const ShareFILE* file) { return file ? file->partLength : 0; }

// The stream's previous position is lost: it is left at the start with its end and error marks
// cleared.
std::int32_t fpsize(FILE* stream)
{
    if (!stream) return -1;
    clearerr(stream);
    if (fseeko(stream, 0, SEEK_END) != 0) return -1;
    off_t size = ftello(stream);
    fseeko(stream, 0, SEEK_SET);
    clearerr(stream);
    return static_cast<std::int32_t>(size);
}

// The descriptor is left at offset 0, which also moves duplicates of it, since they share the
// offset. A source that cannot seek, such as a pipe, gives -1.
std::int32_t fdsize(int handle)
{
    if (handle < 0) return -1;
    off_t size = lseek(handle, 0, SEEK_END);
    if (size < 0) return -1;
    lseek(handle, 0, SEEK_SET);
    return static_cast<std::int32_t>(size);
}

}  // namespace lbase
