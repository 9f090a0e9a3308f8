// Fuzzes the save loader and the bit reader with arbitrary bytes.
//   first byte even: the bytes are a save snapshot, merged into the store
//                    (SetBinary) and decoded on its own; whatever was read must
//                    write back out as a snapshot that reads again completely.
//   first byte odd:  the bytes drive a sequence of bit-reader operations
//                    (opcode and width bytes, then the data they read).
// Only the documented errors may come out of the reader; anything else,
// a crash, a hang or a sanitizer report is a finding.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "platform/core/Log.h"
#include "progress/ConsoleHelper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/SaveFileBitReader.h"
#include "progress/SaveSnapshot.h"
#include "progress/TextResources.h"

namespace {

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

void fuzzSnapshot(const std::uint8_t* data, std::size_t size) {
    PlayerPrefsWrapper::DeleteAll();
    PlayerPrefsWrapper::SetBinary(data, size, (size & 1) != 0);
    // The store's content always writes back out and reads again in full.
    std::vector<std::uint8_t> again = PlayerPrefsWrapper::GetBinary();
    SaveSnapshot readBack;
    if (!SaveSnapshotReader::Read(again, readBack).complete) finding("GetBinary wrote an unreadable snapshot");

    // Decoding alone: once normalised by one write, writing is stable.
    SaveSnapshot first;
    SaveSnapshotReader::Read(std::vector<std::uint8_t>(data, data + size), first);
    std::vector<std::uint8_t> e1 = first.encode();
    SaveSnapshot second;
    if (!SaveSnapshotReader::Read(e1, second).complete) finding("encode wrote an unreadable snapshot");
    if (second.encode() != e1) finding("encode is not stable after one round");
}

void fuzzReader(const std::uint8_t* data, std::size_t size) {
    // Program: pairs of (opcode, width) bytes up to a zero opcode; the rest is the data.
    std::size_t pc = 0;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> program;
    while (pc + 1 < size && data[pc] != 0 && program.size() < 64) {
        program.emplace_back(data[pc], data[pc + 1]);
        pc += 2;
    }
    const std::size_t dataStart = pc + 1 < size ? pc + 1 : size;
    SaveFileBitReader reader(std::make_shared<MemoryStream>(data + dataStart, size - dataStart),
                             program.size() % 2 ? TextEncoding::Utf8Replacing : TextEncoding::Utf8Strict);
    if (!program.empty()) reader.SetBufferSize(1 + program[0].second % 32);
    const std::uint64_t available = static_cast<std::uint64_t>(size - dataStart) * 8;
    for (auto [op, width] : program) {
        const int w = static_cast<int>(width % 140);  // also out-of-range widths
        try {
            switch (op % 14) {
                case 0: reader.ReadOneBit(); break;
                case 1: reader.ReadBits(w); break;
                case 2: reader.ReadByte(); break;
                case 3: reader.ReadBytes(w); break;
                case 4: reader.ReadUInt(w); break;
                case 5: reader.ReadLSB(w); break;
                case 6: reader.ReadULong(w); break;
                case 7: reader.ReadInt(w); break;
                case 8: reader.ReadLong(w); break;
                case 9: reader.ReadDecimal(w); break;
                case 10: reader.Read7BitEncodedInt(); break;
                case 11: reader.ReadChar(); break;
                case 12: reader.ReadChars(w); break;
                case 13: reader.ReadString(); break;
            }
        } catch (const SaveFormatError&) {
        } catch (const std::invalid_argument&) {
        }
        if (reader.BitsRead() > available) finding("the reader yielded bits beyond the data");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::setSink([](LogKind, const std::string&) {});
    PlayerPrefsWrapper::SetUseWrapper(true);
    TextResources::Provide("SceneInfo", "2,55,50,50");
    ConsoleHelper::SetUpMergeTypes();  // the game's real merge rules
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if ((data[0] & 1) == 0) fuzzSnapshot(data + 1, size - 1);
    else fuzzReader(data + 1, size - 1);
    return 0;
}
