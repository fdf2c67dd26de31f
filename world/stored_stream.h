#pragma once
// Sequential access to stored game data (the scrambled files of the writable
// directory and the packaged resource files) that never reads past the end: a
// reader either gets all the bytes it asks for or none and a false result.
#include <cstddef>
#include <cstdint>
#include <vector>

class StoredReader {
public:
    virtual ~StoredReader() = default;
    // Bytes left before the end of the data.
    virtual size_t remaining() const = 0;
    // Exactly `n` bytes into `out`, or false (nothing read) when fewer are left.
    virtual bool read(void* out, size_t n) = 0;

    bool readInt(int32_t* out);
    // Passes over `n` bytes (they still go through the descrambler in order).
    bool skip(size_t n);
};

class StoredWriter {
public:
    virtual ~StoredWriter() = default;
    virtual bool write(const void* data, size_t n) = 0;
    bool writeInt(int32_t value);
};

// The open scrambled file `handle` (SCFileOpen), from its current position.
class SCFileReader : public StoredReader {
public:
    explicit SCFileReader(long handle) : handle_(handle) {}
    size_t remaining() const override;
    bool read(void* out, size_t n) override;

private:
    long handle_;
};

class SCFileWriter : public StoredWriter {
public:
    explicit SCFileWriter(long handle) : handle_(handle) {}
    bool write(const void* data, size_t n) override;

private:
    long handle_;
};

// The open resource file `slot` (M_OpenResFile), from its current position.
class ResFileReader : public StoredReader {
public:
    explicit ResFileReader(long slot) : slot_(slot) {}
    size_t remaining() const override;
    bool read(void* out, size_t n) override;

private:
    long slot_;
};

// Plain bytes in memory, for tests and tools.
class MemoryReader : public StoredReader {
public:
    MemoryReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t remaining() const override { return size_ - pos_; }
    bool read(void* out, size_t n) override;

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

class MemoryWriter : public StoredWriter {
public:
    bool write(const void* data, size_t n) override;
    std::vector<uint8_t> bytes;
};
