/*
 * Turns allow-list text into entries and filters layout findings through them. Load reads a file
 * whole and hands it to Parse, which throws at the first malformed line, so a caller gets either a
 * complete list or none. Unexpected puts each finding to Allows, which scans the entries in file
 * order and uses Matches for the paths.
 */
#include "engine/probe/LayoutAllowList.h"

#include <fstream>
#include <sstream>

namespace eng {

namespace {

// '\r' is in the set because Load reads in binary, so a file with CRLF line ends parses like one
// with LF.
std::string_view Trim(std::string_view s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    const auto b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

}  // namespace

// "a*c" against "abcc": the star first takes nothing, 'b' fails, so the star takes 'b' and "c"
// matches; one 'c' is left over, so it retries with the star taking "bc" and succeeds.
bool LayoutAllowList::Matches(std::string_view pattern, std::string_view path) {
    // Greedy-with-backtrack match of '*' (the last star's position is enough to retry from).
    size_t p = 0, s = 0, star = std::string_view::npos, mark = 0;
    while (s < path.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = s;
        } else if (p < pattern.size() && pattern[p] == path[s]) {
            ++p;
            ++s;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            s = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

LayoutAllowList LayoutAllowList::Parse(std::string_view text, const std::string& file) {
    LayoutAllowList list;
    list.file_ = file;
    int number = 0;
    size_t pos = 0;
    // A last line without a newline sets end to the text's size and pos one past it, which ends
    // the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        const std::string where = file + ":" + std::to_string(number) + ": ";
        const auto bar1 = line.find('|');
        // The first two bars split the line; a further '|' belongs to the reason.
        const auto bar2 = bar1 == std::string_view::npos ? bar1 : line.find('|', bar1 + 1);
        if (bar2 == std::string_view::npos)
            throw LayoutAllowError(where + "expected \"RULE | PATH | REASON\"");
        Entry e;
        e.line = number;
        std::string_view rule = Trim(line.substr(0, bar1));
        if (const auto at = rule.find('@'); at != std::string_view::npos) {
            e.scope = std::string(Trim(rule.substr(at + 1)));
            rule = Trim(rule.substr(0, at));
            if (e.scope.empty()) throw LayoutAllowError(where + "nothing follows \"@\"");
        }
        if (!LayoutFinding::RuleFromName(rule, e.rule))
            throw LayoutAllowError(where + "no rule is named \"" + std::string(rule) + "\"");
        e.path = std::string(Trim(line.substr(bar1 + 1, bar2 - bar1 - 1)));
        e.reason = std::string(Trim(line.substr(bar2 + 1)));
        // The added space lets a path that ends in " under" be found too, so it is reported as
        // incomplete. "A/B under C" gives path "A/B" and other "C"; other is taken first because
        // the next step shortens e.path.
        const std::string marker = " under";
        if (const auto under = (e.path + " ").find(marker + " "); under != std::string::npos) {
            e.other = std::string(Trim(std::string_view(e.path).substr(under + marker.size())));
            e.path = std::string(Trim(std::string_view(e.path).substr(0, under)));
            if (e.other.empty()) throw LayoutAllowError(where + "nothing follows \"under\"");
        }
        if (e.path.empty()) throw LayoutAllowError(where + "the path is empty");
        if (e.reason.empty()) throw LayoutAllowError(where + "the entry gives no reason");
        list.entries_.push_back(std::move(e));
    }
    return list;
}

LayoutAllowList LayoutAllowList::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LayoutAllowError(path + ": the allow-list cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return Parse(s.str(), path);
}

bool LayoutAllowList::Allows(const LayoutFinding& f, std::string_view scope) const {
    // The first matching entry takes the use, so a later entry that overlaps it keeps its count.
    for (const Entry& e : entries_)
        if (e.rule == f.rule && (e.scope.empty() || e.scope == scope) && Matches(e.path, f.path) &&
            (e.other.empty() || Matches(e.other, f.other))) {
            ++e.uses;
            return true;
        }
    return false;
}

std::vector<LayoutFinding> LayoutAllowList::Unexpected(const std::vector<LayoutFinding>& findings,
                                                       std::string_view scope) const {
    std::vector<LayoutFinding> out;
    for (const LayoutFinding& f : findings)
        if (!Allows(f, scope)) out.push_back(f);
    return out;
}

}  // namespace eng
