#ifndef STANDIN_COMMANDSEQUENCE_H
#define STANDIN_COMMANDSEQUENCE_H

#include <string>
#include <vector>

#include "Client.h"
#include "SExpr.h"

namespace standin {

// The common part of receiving a datagram from a player or a coach: the text
// is read as a sequence of commands, each handed to `handle(cmd)` in order
// while the client stays connected (a "(bye)" ends the rest). A text that is
// no sequence of commands is answered with "(error illegal_command_form)"
// and none of it is handled.
template <class Handle>
void receiveCommands(Client& c, const std::string& text, Handle handle) {
  std::vector<SNode> cmds;
  std::string err;
  if (!SExprReader::readSequence(text, cmds, err)) {
    c.send("(error illegal_command_form)");
    return;
  }
  for (const SNode& cmd : cmds) {
    if (!c.connected) return;
    handle(cmd);
  }
}

}  // namespace standin

#endif
