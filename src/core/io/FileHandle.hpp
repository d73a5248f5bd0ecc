// One open file of the operating system that closes itself. Reads and writes
// retry short transfers and interruptions; every failure throws FileError
// naming the file. Files opened for reading or updating are regular files only
// (a symbolic link to one is fine): a FIFO, a device or a folder is refused on
// the opened descriptor, and opening never waits for a FIFO's other end.
#pragma once

#include "core/io/FileIdentity.hpp"
#include "core/io/FileState.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>

namespace cadenzio {

class FileHandle {
public:
    static FileHandle openForReading(const std::filesystem::path& path);
    /// Same, but none when nothing exists at the path (a dangling link included).
    static std::optional<FileHandle> openForReadingIfPresent(const std::filesystem::path& path);
    /// A regular file that this process can open for reading.
    static bool isReadable(const std::filesystem::path& path);
    /// Reading and writing an existing file, without truncating it.
    static FileHandle openForUpdating(const std::filesystem::path& path);
    /// A new file for writing; fails when something already exists at the path.
    static FileHandle createNew(const std::filesystem::path& path);
    /// An empty file for writing, replacing the contents of an existing one.
    static FileHandle createOrTruncate(const std::filesystem::path& path);

    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    /// Closes the file; a failure to close is ignored.
    ~FileHandle();

    /// The path the file was opened at; it may lead elsewhere by now.
    const std::filesystem::path& path() const { return path_; }
    /// The open file as it stands now (without a digest), wherever its name went.
    FileIdentity identity() const;
    /// The open file as it stands now, with when anything of it last changed (its
    /// bytes, its size, its times, its mode or a name given to it), in one look.
    FileState state() const;
    /// Whether the path leads (links followed) to this very file now.
    bool isReachedBy(const std::filesystem::path& path) const;
    /// Whether it was opened for writing.
    bool isWritable() const;
    std::uint64_t size() const;
    std::uint64_t position() const;
    void seek(std::uint64_t offset);
    /// Moves to the end and returns that position.
    std::uint64_t seekToEnd();

    /// Fills the buffer from the current position; fewer bytes only at the end of the file.
    std::size_t readUpTo(std::span<std::uint8_t> buffer);
    /// Fills the buffer from `offset` without using or moving the position, so that several
    /// threads may read one file at once; fewer bytes only at the end of the file.
    std::size_t readUpToAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const;
    /// Writes every byte at the current position.
    void write(std::span<const std::uint8_t> bytes);
    /// Cuts the file back to `size` bytes (the position stays where it is).
    void truncate(std::uint64_t size);
    /// Writes the rest of `source`, from its position, at this file's position, in
    /// pieces of at most a mebibyte, and after each tells `copied` how many bytes it
    /// has copied so far. The kernel copies (and shares the blocks where the file
    /// system can); where it refuses, the bytes go through a buffer here.
    void copyRestOf(FileHandle& source, const std::function<void(std::uint64_t copied)>& copied);
    /// Gives the file a modification time in milliseconds since 1970. Any 64-bit time
    /// is taken: the seconds are rounded down, so the milliseconds left are never negative.
    void setModifiedMs(std::int64_t milliseconds);
    /// Makes what was written durable.
    void sync();
    /// Closes the file now, reporting a failure to close.
    void close();

private:
    friend class FolderHandle;

    FileHandle(int descriptor, std::filesystem::path path) : descriptor_(descriptor), path_(std::move(path)) {}
    static FileHandle open(const std::filesystem::path& path, int flags, const char* action);
    /// Opens without blocking and refuses anything but a regular file; none for ENOENT
    /// when `absentIsNone`.
    static std::optional<FileHandle> openRegular(const std::filesystem::path& path, int flags, bool absentIsNone);
    /// Same, for the name relative to an open folder; `path` names the file in errors.
    static FileHandle openRegularAt(int folder, const std::filesystem::path& name, int flags,
                                    const std::filesystem::path& path, const char* action);
    /// Takes over an open descriptor, refusing anything but a regular file, and lets its reads block.
    static FileHandle regularFile(int descriptor, const std::filesystem::path& path);

    int descriptor_ = -1;
    std::filesystem::path path_;
};

} // namespace cadenzio
