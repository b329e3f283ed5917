#include "platform/binary_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "settings/temp_dir.h"

namespace zelkova {
namespace {

class BinaryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_strFile = m_dir.Path() + "/ten.bin";
    WriteBytes(m_strFile, "0123456789");
  }

  CTempDir m_dir;
  std::string m_strFile;
};

TEST_F(BinaryFileTest, ReadsAtAnOffset) {
  CBinaryFile file;
  ASSERT_TRUE(file.Open(m_strFile));
  EXPECT_EQ(file.Length(), 10u);
  char buf[4];
  ASSERT_TRUE(file.ReadExact(3, buf, 4));
  EXPECT_EQ(std::string(buf, 4), "3456");
}

TEST_F(BinaryFileTest, ShortReadsAtTheEnd) {
  CBinaryFile file;
  ASSERT_TRUE(file.Open(m_strFile));
  char buf[8] = {};
  EXPECT_EQ(file.ReadAt(6, buf, 8), 4u);
  EXPECT_EQ(std::string(buf, 4), "6789");
  EXPECT_FALSE(file.ReadExact(6, buf, 8));
  EXPECT_EQ(file.ReadAt(10, buf, 8), 0u);
  EXPECT_EQ(file.ReadAt(1u << 31, buf, 8), 0u);
  EXPECT_EQ(file.ReadAt(~0ull, buf, 8), 0u);
}

// Many reads within one open map the file; the reads keep their meaning.
void ReadManyTimes(const CBinaryFile& file) {
  char c;
  for (int i = 0; i < 1000; ++i) file.ReadAt(0, &c, 1);
}

TEST_F(BinaryFileTest, MappedReadsAreTheSame) {
  CBinaryFile file;
  ASSERT_TRUE(file.Open(m_strFile));
  ReadManyTimes(file);
  char buf[8] = {};
  ASSERT_TRUE(file.ReadExact(3, buf, 4));
  EXPECT_EQ(std::string(buf, 4), "3456");
  EXPECT_EQ(file.ReadAt(6, buf, 8), 4u);
  EXPECT_EQ(std::string(buf, 4), "6789");
  EXPECT_EQ(file.ReadAt(10, buf, 8), 0u);
  EXPECT_EQ(file.ReadAt(~0ull, buf, 8), 0u);
}

TEST_F(BinaryFileTest, FileCutShortWhileMappedFailsTheReadsInsteadOfCrashing) {
  std::string big = m_dir.Path() + "/big.bin";
  WriteBytes(big, std::string(1 << 20, 'x'));
  CBinaryFile file;
  ASSERT_TRUE(file.Open(big));
  ReadManyTimes(file);
  ASSERT_EQ(::truncate(big.c_str(), 0), 0);
  char buf[16];
  EXPECT_EQ(file.ReadAt(512 * 1024, buf, sizeof buf), 0u);
  EXPECT_EQ(file.ReadAt(0, buf, sizeof buf), 0u);
  EXPECT_EQ(file.Length(), 0u);
}

// A file cut short keeps its mapping, and the page that holds its new end
// would read as zeros past it: the reads there are short, as preads are.
TEST_F(BinaryFileTest, FileCutInsideAPageWhileMappedReadsOnlyWhatItHolds) {
  const size_t page = size_t(::sysconf(_SC_PAGESIZE));
  const std::string big = m_dir.Path() + "/pages.bin";
  for (bool mapped : {true, false}) {
    SCOPED_TRACE(mapped ? "mapped" : "pread");
    WriteBytes(big, std::string(4 * page, 'x'));
    CBinaryFile file;
    ASSERT_TRUE(file.Open(big));
    if (mapped) ASSERT_TRUE(file.MapWhole());
    ASSERT_EQ(::truncate(big.c_str(), static_cast<off_t>(page + 100)), 0);
    char buf[64];
    EXPECT_EQ(file.ReadAt(page + 200, buf, sizeof buf), 0u);
    EXPECT_EQ(file.ReadAt(page + 80, buf, sizeof buf), 20u);
    EXPECT_EQ(std::string(buf, 20), std::string(20, 'x'));
    EXPECT_EQ(file.ReadAt(3 * page, buf, sizeof buf), 0u);
    EXPECT_EQ(file.ReadAt(10, buf, sizeof buf), sizeof buf);
  }
}

TEST_F(BinaryFileTest, FileGrownWhileMappedReadsTheNewBytes) {
  CBinaryFile file;
  ASSERT_TRUE(file.Open(m_strFile));
  ReadManyTimes(file);
  WriteBytes(m_strFile, "0123456789abcdef");
  char buf[8] = {};
  EXPECT_EQ(file.ReadAt(8, buf, 8), 8u);
  EXPECT_EQ(std::string(buf, 8), "89abcdef");
}

// True when the process has `path` mapped, as /proc/self/maps lists it.
bool IsMapped(const std::string& path) {
  char real[PATH_MAX];
  if (!::realpath(path.c_str(), real)) return false;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  const std::string suffix = std::string(" ") + real;
  while (std::getline(maps, line)) {
    if (line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
      return true;
  }
  return false;
}

// A file of `size` bytes, zeros but for "head" at 0 and "tail" at its end.
void WriteSparse(const std::string& path, uint64_t size) {
  WriteBytes(path, "head");
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
  std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(static_cast<std::streamoff>(size - 4));
  out.write("tail", 4);
  ASSERT_TRUE(out.good());
}

// A long walk maps the file, whatever its size, and only until it is
// closed; a few reads (a build) and block reads (a scan) never do. The
// reads are the same either way, also when the file is cut short under
// them.
TEST_F(BinaryFileTest, LongWalkMapsTheFileUntilItIsClosed) {
  constexpr uint64_t kMiB = 1u << 20;
  const struct {
    uint64_t size;
    int reads;
    size_t bytes;
    bool mapped;
  } cases[] = {
      {4 * kMiB, 1000, 1, true},
      {48 * kMiB, 1000, 1, true},
      {48 * kMiB, 100, 1, false},
      {48 * kMiB, 1000, CBinaryFile::kBlockRead, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.size << " bytes, " << c.reads << " reads of " << c.bytes);
    std::string path = m_dir.Path() + "/walk.bin";
    WriteSparse(path, c.size);
    CBinaryFile file;
    ASSERT_TRUE(file.Open(path));
    std::string buf(c.bytes, '\0');
    // Reads scattered over the whole file, as a lookup's chain walk makes.
    for (uint64_t i = 0; i < uint64_t(c.reads); ++i) {
      ASSERT_EQ(file.ReadAt((i * 7919 * 4096) % (c.size - c.bytes), buf.data(), c.bytes), c.bytes);
    }
    EXPECT_EQ(IsMapped(path), c.mapped);
    char head[4], tail[8];
    ASSERT_TRUE(file.ReadExact(0, head, 4));
    EXPECT_EQ(std::string(head, 4), "head");
    EXPECT_EQ(file.ReadAt(c.size - 4, tail, 8), 4u);
    EXPECT_EQ(std::string(tail, 4), "tail");
    EXPECT_EQ(file.ReadAt(c.size, tail, 8), 0u);
    // Cut short under the walk: the reads past the new end fail cleanly.
    ASSERT_EQ(::truncate(path.c_str(), 4096), 0);
    EXPECT_EQ(file.ReadAt(c.size - 4, tail, 4), 0u);
    EXPECT_EQ(file.ReadAt(8192, tail, 4), 0u);
    file.Close();
    EXPECT_FALSE(IsMapped(path));
  }
}

// The pages of `path` in the page cache now, of `pages` in all.
size_t CachedPages(const std::string& path, size_t pages) {
  const size_t page = size_t(::sysconf(_SC_PAGESIZE));
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return 0;
  void* map = ::mmap(nullptr, pages * page, PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);
  if (map == MAP_FAILED) return 0;
  std::vector<unsigned char> resident(pages);
  size_t cached = 0;
  if (::mincore(map, pages * page, resident.data()) == 0)
    for (unsigned char r : resident) cached += r & 1;
  ::munmap(map, pages * page);
  return cached;
}

// Writes `path` out and drops it from the page cache; false where the
// system keeps it there anyway.
bool Uncache(const std::string& path, size_t pages) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  ::fsync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
  return CachedPages(path, pages) * 4 < pages;
}

// A mapped file mostly not in the page cache is read in whole at its first
// read, not page by page as the reads meet its pages; reads by pread are
// left to the system. A file cut short before that pass reads as cut.
TEST_F(BinaryFileTest, FirstMappedReadOfAnUncachedFileReadsItInWhole) {
  const size_t page = size_t(::sysconf(_SC_PAGESIZE));
  constexpr size_t kPages = 2048;  // beyond what one fault may fetch (a large page)
  const std::string path = m_dir.Path() + "/uncached.bin";
  WriteBytes(path, std::string(kPages * page, 'r'));
  if (!Uncache(path, kPages)) GTEST_SKIP() << "the page cache keeps the file here";
  char buf[83];
  {
    CBinaryFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_EQ(file.ReadAt(1000 * page, buf, sizeof buf), sizeof buf);  // a pread
    EXPECT_LT(CachedPages(path, kPages) * 4, kPages);
    ASSERT_TRUE(file.MapWhole());
    EXPECT_LT(CachedPages(path, kPages) * 4, kPages);  // the mapping alone reads nothing
    ASSERT_EQ(file.ReadAt(1500 * page + 7, buf, sizeof buf), sizeof buf);
    EXPECT_EQ(std::string(buf, sizeof buf), std::string(sizeof buf, 'r'));
    EXPECT_EQ(CachedPages(path, kPages), kPages);
  }
  ASSERT_TRUE(Uncache(path, kPages));
  CBinaryFile file;
  ASSERT_TRUE(file.Open(path));
  ASSERT_TRUE(file.MapWhole());
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(10 * page + 50)), 0);
  EXPECT_EQ(file.ReadAt(20 * page, buf, sizeof buf), 0u);
  EXPECT_EQ(file.ReadAt(10 * page, buf, sizeof buf), 50u);
  EXPECT_EQ(file.ReadAt(0, buf, sizeof buf), sizeof buf);
}

TEST_F(BinaryFileTest, RefusesWhatIsNotARegularFile) {
  CBinaryFile file;
  EXPECT_FALSE(file.Open(m_dir.Path()));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.Open(m_dir.Path() + "/missing"));
  // A FIFO is refused at once instead of waiting for a writer.
  std::string fifo = m_dir.Path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(file.Open(fifo));
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(BinaryFileTest, ClosedFileReadsNothing) {
  CBinaryFile file;
  char buf[4];
  EXPECT_EQ(file.ReadAt(0, buf, 4), 0u);
  EXPECT_EQ(file.Length(), 0u);
  ASSERT_TRUE(file.Open(m_strFile));
  file.Close();
  file.Close();  // idempotent
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.ReadAt(0, buf, 4), 0u);
  EXPECT_EQ(file.Length(), 0u);
}

TEST_F(BinaryFileTest, FailedOpenLeavesTheFileClosed) {
  CBinaryFile file;
  ASSERT_TRUE(file.Open(m_strFile));
  EXPECT_FALSE(file.Open(m_dir.Path() + "/missing"));
  EXPECT_FALSE(file.IsOpen());
  char buf[1];
  EXPECT_EQ(file.ReadAt(0, buf, 1), 0u);
}

}  // namespace
}  // namespace zelkova
