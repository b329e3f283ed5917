// Opens files from disk and counts, per file name, the opens and the reads,
// and the files still open: a test sees how an operation read each file
// and that it closed every one before it returned.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "database/db_format.h"
#include "platform/byte_source.h"
#include "platform/disk_file_opener.h"

namespace zelkova::testing {

class CCountingOpener : public IFileOpener {
 public:
  // The files opened from disk for `reads` (mapped for kScattered).
  explicit CCountingOpener(FileReads reads = FileReads::kPasses) : m_disk(reads) {}
  struct Use {
    int opens = 0;
    uint64_t passed = 0;  // bytes of the reads longer than a record
    int records = 0;      // reads of a record or less
    uint64_t length = 0;
  };
  std::unique_ptr<IByteSource> Open(const std::string& dir, const std::string& name) override {
    std::unique_ptr<IByteSource> file = m_disk.Open(dir, name);
    if (!file) return nullptr;
    Use& use = m_uses[name];
    ++use.opens;
    use.length = file->Length();
    return std::make_unique<CCounted>(std::move(file), use, m_nOpenNow);
  }
  // The uses of `name` so far; none when it was never opened.
  Use Of(const std::string& name) const {
    const auto it = m_uses.find(name);
    return it == m_uses.end() ? Use() : it->second;
  }
  // How often the record files (NEWB0.PRO to NEWB2.PRO) were opened in all.
  int RecordFileOpens() const {
    int opens = 0;
    for (const char* name : dbformat::kRecordFile) opens += Of(name).opens;
    return opens;
  }
  void Reset() { m_uses.clear(); }
  int OpenNow() const { return m_nOpenNow; }
  std::map<std::string, Use> m_uses;

 private:
  class CCounted : public IByteSource {
   public:
    CCounted(std::unique_ptr<IByteSource> file, Use& use, int& openNow)
        : m_file(std::move(file)), m_use(use), m_nOpenNow(openNow) {
      ++m_nOpenNow;
    }
    ~CCounted() override { --m_nOpenNow; }
    size_t ReadAt(uint64_t offset, void* buf, size_t n) const override {
      const size_t got = m_file->ReadAt(offset, buf, n);
      if (n > dbformat::kRecordSize)
        m_use.passed += got;
      else
        ++m_use.records;
      return got;
    }
    uint64_t Length() const override { return m_file->Length(); }

   private:
    std::unique_ptr<IByteSource> m_file;
    Use& m_use;
    int& m_nOpenNow;
  };
  CDiskFileOpener m_disk;
  int m_nOpenNow = 0;
};

}  // namespace zelkova::testing
