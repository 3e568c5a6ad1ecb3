#pragma once
// The intended exceptions to the layout check, one a line, '#' starts a comment:
//   RULE | PATH | REASON
// RULE is a rule's name (fit, cover, offscreen, spill, contrast), or "RULE@SCOPE" to allow it only where the
// check runs in that scope (the caller names it: "templates" for templates shown alone, "scripts"); PATH a node path where '*' stands for any
// run of characters ('/' included), or "PATH under OTHER" to allow it only under (cover), outside (spill) or
// past (offscreen: "screen") that other; REASON why the finding is intended, never empty. A finding is
// allowed when an entry's rule is its rule and the entry's paths match whole. A malformed line is an error
// naming the file and line.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/probe/LayoutCheck.h"

namespace eng {

class LayoutAllowError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class LayoutAllowList {
  public:
    struct Entry {
        LayoutFinding::Rule rule = LayoutFinding::Rule::Fit;
        std::string scope, path, other, reason;  // scope and other "" match any
        int line = 0;
        mutable int uses = 0;
    };
    static LayoutAllowList Parse(std::string_view text, const std::string& file);
    // A file that cannot be read is an error.
    static LayoutAllowList Load(const std::string& path);

    // True when an entry allows the finding in the scope (that entry counts a use).
    bool Allows(const LayoutFinding& f, std::string_view scope = {}) const;
    // The findings no entry allows.
    std::vector<LayoutFinding> Unexpected(const std::vector<LayoutFinding>& findings,
                                          std::string_view scope = {}) const;
    const std::vector<Entry>& entries() const { return entries_; }
    const std::string& file() const { return file_; }
    // '*' matches any run of characters.
    static bool Matches(std::string_view pattern, std::string_view path);

  private:
    std::vector<Entry> entries_;
    std::string file_;
};

}  // namespace eng
