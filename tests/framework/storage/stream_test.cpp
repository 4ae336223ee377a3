// File and memory streams: open modes, reads and writes, seeks, and the closed state.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "framework/storage/stream_file.h"
#include "framework/storage/stream_memory.h"
#include "tests/framework/storage/temp_dir.h"

namespace {

using ccx::CCxStream;
using ccx::CCxStreamBuffer;
using ccx::CCxStreamFile;
using ccx::CCxStreamMemory;
using storage_test::readText;
using storage_test::TempDir;
using storage_test::writeText;

// Drives file and memory streams through their common interface and fixes where they differ. File
// reads and writes move the position and a read at the end fails; memory reads and writes leave
// the position alone and a read at the end succeeds with nothing. Streams are created closed and
// have to be opened with a mode from 1 to 3 before use. The pool is drained after each test body,
// before the directory member is destroyed, so objects that only the pool still holds are released
// while their files exist.
class StreamTest : public ::testing::Test {
protected:
    void TearDown() override { eng::AutoreleasePool::current().drain(); }
    TempDir dir_;
};

// The marker tells a failed read from a successful one of zero bytes, which gives an empty string.
// At most the requested length is returned, less near the end.
std::string readAll(CCxStream* stream, uint64_t length) {
    std::vector<uint8_t> bytes;
    if (!stream->read(&bytes, length)) return "<failed>";
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(StreamTest, FileModesOpenCreateAndTruncateAsTheirNamesSay) {
    const std::string existing = dir_.file("existing");
    struct Case {
        unsigned mode;
        bool fileBefore;
        bool opens;
        bool fileAfter;
        const char* contentAfter;
    };
    // Mode 1 needs an existing file, 2 keeps the content or creates an empty file, and 3 always
    // starts empty. Modes 0 and 4 are refused without touching the file.
    const Case cases[] = {
        {1, true, true, true, "kept"},  {1, false, false, false, nullptr},
        {2, true, true, true, "kept"},  {2, false, true, true, ""},  // created empty
        {3, true, true, true, ""},      {3, false, true, true, ""},
        {0, true, false, true, "kept"}, {4, true, false, true, "kept"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(existing);
        if (c.fileBefore) writeText(existing, "kept");
        eng::RefPtr<CCxStreamFile> stream = CCxStreamFile::create(existing);
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->open(c.mode), c.opens) << "mode " << c.mode;
        EXPECT_EQ(stream->isOpen(), c.opens);
        EXPECT_EQ(stream->getMode(), c.mode) << "recorded even when opening fails";
        // Closing succeeds even if the stream never opened, and it resets the recorded mode to 0.
        EXPECT_TRUE(stream->close());
        EXPECT_EQ(stream->getMode(), 0u);
        EXPECT_EQ(std::filesystem::exists(existing), c.fileAfter) << "mode " << c.mode;
        if (c.contentAfter) {
            EXPECT_EQ(readText(existing), c.contentAfter) << "mode " << c.mode;
        }
    }
}

TEST_F(StreamTest, FileReadWriteAndSeek) {
    const std::string path = dir_.file("data.bin");
    writeText(path, "0123456789");
    eng::RefPtr<CCxStreamFile> stream = CCxStreamFile::create(path);
    ASSERT_TRUE(stream->open(2));
    EXPECT_EQ(stream->getSize(), 10u);
    EXPECT_TRUE(stream->write(4, "ab", 2)) << "mode 2 writes in place, not at the end";
    // The write began at 4 and moved the position by its two bytes.
    EXPECT_EQ(stream->getSeekPointer(), 6u);
    EXPECT_TRUE(stream->setSeekPointer(0, CCxStream::kFromStart));
    EXPECT_EQ(readAll(stream.get(), 100), "0123ab6789") << "a long request reads what there is";
    EXPECT_EQ(readAll(stream.get(), 1), "<failed>") << "nothing left to read";

    char buffer[4] = {};
    uint64_t count = 0;
    // This overload takes the position to read from first. Four bytes are requested at 8, only two
    // of the ten remain, and the call still succeeds, so the caller has to look at the count.
    EXPECT_TRUE(stream->read(uint64_t{8}, buffer, 4, &count));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
    // Offsets are unsigned, so a negative one is passed as its wrapped 64-bit value and taken as
    // signed: 10 - 3 gives 7, and 7 - 2 gives 5 below.
    EXPECT_TRUE(stream->setSeekPointer(static_cast<uint64_t>(-3), CCxStream::kFromEnd));
    EXPECT_EQ(stream->getSeekPointer(), 7u);
    EXPECT_TRUE(stream->setSeekPointer(static_cast<uint64_t>(-2), CCxStream::kFromCurrent));
    EXPECT_EQ(stream->getSeekPointer(), 5u);
    EXPECT_FALSE(stream->setSeekPointer(0, 3)) << "unknown origin";
    // A length of zero and a null buffer are both refused, even on an open stream.
    EXPECT_FALSE(stream->read(buffer, 0, &count));
    EXPECT_FALSE(stream->read(nullptr, 4, &count));
    EXPECT_TRUE(stream->flush());
    EXPECT_TRUE(stream->close());
    EXPECT_EQ(readText(path), "0123ab6789");
}

TEST_F(StreamTest, EveryOperationOfAClosedStreamFails) {
    eng::RefPtr<CCxStreamBuffer> buffer = CCxStreamBuffer::create();
    buffer->getData() = {1, 2, 3};
    eng::RefPtr<CCxStream> streams[] = {CCxStreamFile::create(dir_.file("never-opened")),
                                        CCxStreamMemory::create(buffer.get())};
    for (auto& stream : streams) {
        uint8_t byte = 0;
        uint64_t count = 0;
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(stream->isOpen());
        EXPECT_FALSE(stream->read(&byte, 1, &count));
        EXPECT_FALSE(stream->read(&bytes, 1));
        EXPECT_FALSE(stream->write(&byte, 1));
        EXPECT_FALSE(stream->flush());
        EXPECT_FALSE(stream->setSeekPointer(0, CCxStream::kFromStart));
        // The position and size have no separate error result, so a closed stream reports
        // kInvalid; callers have to test for it before calculating with the value.
        EXPECT_EQ(stream->getSeekPointer(), CCxStream::kInvalid);
        EXPECT_EQ(stream->getSize(), CCxStream::kInvalid);
        EXPECT_TRUE(stream->close());
    }
    // Neither creating the stream nor the failed calls may create the file.
    EXPECT_FALSE(std::filesystem::exists(dir_.file("never-opened")));
}

TEST_F(StreamTest, MemoryReadsAndWritesDoNotMoveThePosition) {
    eng::RefPtr<CCxStreamBuffer> buffer = CCxStreamBuffer::create();
    buffer->getData() = {'h', 'e', 'l', 'l', 'o'};
    eng::RefPtr<CCxStreamMemory> stream = CCxStreamMemory::create(buffer.get());
    ASSERT_TRUE(stream->open(3));
    EXPECT_EQ(stream->getSize(), 5u) << "mode 3 keeps the buffer's content";

    EXPECT_EQ(readAll(stream.get(), 3), "hel");
    EXPECT_EQ(readAll(stream.get(), 3), "hel") << "the second read sees the same bytes";
    EXPECT_TRUE(stream->setSeekPointer(3, CCxStream::kFromStart));
    EXPECT_EQ(readAll(stream.get(), 10), "lo");
    // Six bytes at position 3 overwrite "lo" and extend the buffer to 3 + 6 = 9, while the
    // position stays at 3.
    EXPECT_TRUE(stream->write(" world", 6));
    EXPECT_EQ(stream->getSeekPointer(), 3u);
    EXPECT_EQ(stream->getSize(), 9u) << "the buffer grows to position + length";
    EXPECT_EQ(std::string(buffer->getData().begin(), buffer->getData().end()), "hel world");

    EXPECT_TRUE(stream->setSeekPointer(0, CCxStream::kFromEnd));
    EXPECT_EQ(readAll(stream.get(), 4), "") << "at the end a read succeeds with nothing";
    EXPECT_FALSE(stream->setSeekPointer(1, CCxStream::kFromCurrent)) << "beyond the end";
    // The refused seek leaves the position where it was instead of moving it to the nearest valid
    // place.
    EXPECT_EQ(stream->getSeekPointer(), 9u);
    // 9 - 4 puts the position at 5, the "o" of "hel world".
    EXPECT_TRUE(stream->setSeekPointer(static_cast<uint64_t>(-4), CCxStream::kFromCurrent));
    EXPECT_EQ(readAll(stream.get(), 4), "orld");
    EXPECT_FALSE(stream->write(nullptr, 3));
    EXPECT_FALSE(stream->write("x", 0));
    // From position 5 this length would wrap round to an end of 4, which a plain size check would
    // accept.
    EXPECT_FALSE(stream->write("x", ~uint64_t{0})) << "a length that would wrap is refused";
    // A refused mode also ends the earlier open state: the stream was open until this call.
    EXPECT_FALSE(stream->open(7));
    EXPECT_FALSE(stream->isOpen());
}

TEST_F(StreamTest, MemoryStreamsShareTheirBuffer) {
    eng::RefPtr<CCxStreamBuffer> buffer = CCxStreamBuffer::create();
    eng::RefPtr<CCxStreamMemory> writer = CCxStreamMemory::create(buffer.get());
    eng::RefPtr<CCxStreamMemory> reader = CCxStreamMemory::create(buffer.get());
    ASSERT_TRUE(writer->open(2));
    ASSERT_TRUE(reader->open(1));
    // The reader was opened while the buffer was still empty, so it can only see these bytes by
    // looking at the shared buffer, not at a copy taken on opening.
    EXPECT_TRUE(writer->write("shared", 6));
    EXPECT_EQ(readAll(reader.get(), 6), "shared");

    // The streams hold the buffer: it outlives the holder that made it.
    CCxStreamBuffer* raw = buffer.get();
    buffer.reset();
    // References waiting in the pool would still count, so they are released before the check. The
    // two that remain belong to the writer and the reader, and they keep the raw pointer valid.
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(raw->getReferenceCount(), 2u);
    EXPECT_EQ(readAll(reader.get(), 6), "shared");
}

}  // namespace
