#ifndef STANDIN_SEXPR_H
#define STANDIN_SEXPR_H

#include <string>
#include <vector>

namespace standin {

// One node of a client's command: an atom, a double-quoted text or a list.
struct SNode {
  enum class Kind { Atom, Text, List };
  Kind kind = Kind::Atom;
  std::string text;          // atom or the quoted text without its quotes
  std::vector<SNode> items;  // the members of a list

  bool isList() const { return kind == Kind::List; }
  bool isAtom() const { return kind == Kind::Atom; }
  bool isText() const { return kind == Kind::Text; }
  // The list's first atom ("" when there is none).
  const std::string& head() const;
  std::size_t size() const { return items.size(); }
  // Atom or text of member i ("" beyond the end or for a list).
  const std::string& word(std::size_t i) const;
  // Member i as a finite number.
  bool number(std::size_t i, double& out) const;
};

// A bounded reader of the commands a client sends: a sequence of lists,
// e.g. "(turn 30)(say \"abc\")". Limits on depth, node count and length
// keep any input cheap; malformed input gives false and a short reason.
class SExprReader {
 public:
  static constexpr std::size_t kMaxLength = 8192;
  static constexpr int kMaxDepth = 16;
  static constexpr int kMaxNodes = 1024;

  static bool readSequence(const std::string& text, std::vector<SNode>& out, std::string& err);

 private:
  SExprReader(const std::string& text) : m_text(text) {}
  bool readList(SNode& node, int depth);
  bool readAtom(SNode& node);
  bool readQuoted(SNode& node);
  void skipBlanks();

  const std::string& m_text;
  std::size_t m_pos = 0;
  int m_nodes = 0;
  std::string m_err;
};

}  // namespace standin

#endif
