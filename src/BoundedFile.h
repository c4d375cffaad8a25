#ifndef KVO_BOUNDED_FILE_H
#define KVO_BOUNDED_FILE_H

// Reads a whole text file given from outside (a settings or a formations
// file) in the safe order: the name is opened without blocking, so that a
// FIFO without a writer or a device cannot hold the reader, and then the
// descriptor that was opened, not the name, is checked to be a regular file
// no larger than a bound before anything is read. A file replaced between
// a check of the name and the open therefore cannot slip past the check.

#include <cstddef>
#include <string>

namespace BoundedFile
{
  // The largest settings or formations file that is read (1 MB); a real
  // one holds a few kilobytes.
  const std::size_t MAX_FILE_BYTES = 1024 * 1024;

  enum ReadResultT
  {
    FILE_READ,        // the whole file is in the text
    FILE_NOT_OPENED,  // no such file, no permission, no name
    FILE_REFUSED      // opened, but no regular file of at most the bound,
                      // or a read failed
  };

  // Reads strFile whole into strText when it is a regular file of at most
  // iMaxBytes. Otherwise strText is empty and strWhy tells why ("is a
  // directory", "is not a regular file", "is larger than N bytes", or the
  // system's reason the open or a read failed).
  ReadResultT read( const char *strFile, std::size_t iMaxBytes,
                    std::string &strText, std::string &strWhy );
}

#endif
