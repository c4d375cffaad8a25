/*
 * Parses a client's message into a tree of nodes by recursive descent, in one forward pass. A
 * reader made for each call carries the cursor, the node count and the first error through the
 * nested reads, and a failure at any level ends the whole parse. The node accessors then answer a
 * missing or wrongly typed member with an empty string or false, so command code can probe without
 * checking sizes first.
 */
#include "SExpr.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace standin {

namespace {
// Has static lifetime because the accessors return references to it.
const std::string kEmpty;

// A zero byte counts as blank, so a message sent with its C terminator still parses.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0'; }
}  // namespace

const std::string& SNode::head() const {
  if (kind != Kind::List || items.empty() || items[0].kind != Kind::Atom) return kEmpty;
  return items[0].text;
}

const std::string& SNode::word(std::size_t i) const {
  if (i >= items.size() || items[i].kind == Kind::List) return kEmpty;
  return items[i].text;
}

// On failure, out keeps its old value. Quoted digits are refused, though word() would return them.
bool SNode::number(std::size_t i, double& out) const {
  if (i >= items.size() || items[i].kind != Kind::Atom) return false;
  const std::string& t = items[i].text;
  if (t.empty() || t.size() > 40) return false;
  // strtod sets errno on a range error but never clears it, so a stale value would reject good
  // numbers.
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // The whole atom must be used up: "12x" fails, as do "nan" and "1e999".
  if (errno != 0 || end == t.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

void SExprReader::skipBlanks() {
  while (m_pos < m_text.size() && isBlank(m_text[m_pos])) ++m_pos;
}

// On failure, out may still hold the lists completed before the error, so use it only when the
// result is true.
bool SExprReader::readSequence(const std::string& text, std::vector<SNode>& out, std::string& err) {
  out.clear();
  if (text.size() > kMaxLength) {
    err = "message too long";
    return false;
  }
  SExprReader r(text);
  r.skipBlanks();
  if (r.m_pos >= text.size()) {
    err = "empty message";
    return false;
  }
  while (r.m_pos < text.size()) {
    if (text[r.m_pos] != '(') {
      err = "expected '('";
      return false;
    }
    SNode node;
    if (!r.readList(node, 1)) {
      err = r.m_err;
      return false;
    }
    out.push_back(std::move(node));
    r.skipBlanks();
  }
  return true;
}

bool SExprReader::readList(SNode& node, int depth) {
  // Checked before descending, which bounds the recursion. The outermost list has depth 1, so
  // sixteen levels pass and a seventeenth fails; the node count spans the whole message.
  if (depth > kMaxDepth || ++m_nodes > kMaxNodes) {
    m_err = "message too complex";
    return false;
  }
  node.kind = SNode::Kind::List;
  ++m_pos;  // '('
  for (;;) {
    skipBlanks();
    if (m_pos >= m_text.size()) {
      m_err = "missing ')'";
      return false;
    }
    const char c = m_text[m_pos];
    if (c == ')') {
      ++m_pos;
      return true;
    }
    SNode child;
    bool ok;
    if (c == '(')
      ok = readList(child, depth + 1);
    else if (c == '"')
      ok = readQuoted(child);
    else
      ok = readAtom(child);
    if (!ok) return false;
    node.items.push_back(std::move(child));
  }
}

// The caller has already ruled out blanks, brackets and quotes, so at least one character is
// consumed and readList's loop advances.
bool SExprReader::readAtom(SNode& node) {
  if (++m_nodes > kMaxNodes) {
    m_err = "message too complex";
    return false;
  }
  node.kind = SNode::Kind::Atom;
  const std::size_t start = m_pos;
  while (m_pos < m_text.size()) {
    const char c = m_text[m_pos];
    if (isBlank(c) || c == '(' || c == ')' || c == '"') break;
    ++m_pos;
  }
  node.text.assign(m_text, start, m_pos - start);
  return true;
}

// There are no escapes: a backslash is ordinary text and the next quote ends it.
bool SExprReader::readQuoted(SNode& node) {
  if (++m_nodes > kMaxNodes) {
    m_err = "message too complex";
    return false;
  }
  node.kind = SNode::Kind::Text;
  ++m_pos;  // opening quote
  const std::size_t start = m_pos;
  while (m_pos < m_text.size() && m_text[m_pos] != '"') ++m_pos;
  if (m_pos >= m_text.size()) {
    m_err = "missing closing quote";
    return false;
  }
  node.text.assign(m_text, start, m_pos - start);
  ++m_pos;
  return true;
}

}  // namespace standin
