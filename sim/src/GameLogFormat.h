#ifndef STANDIN_GAMELOGFORMAT_H
#define STANDIN_GAMELOGFORMAT_H

#include <string>

#include "Params.h"
#include "PlayerTypes.h"
#include "ShowFlags.h"
#include "World.h"

namespace standin {

// The lines of the simulator's text game log (version 5) and of its
// monitor link (version 5), made from the stand-in's world: the number
// forms, the parameter and player type lines, and the playmode, team, show
// and msg lines. The line texts carry no line end.
class GameLogFormat {
 public:
  static constexpr int kVersion = 5;
  // The file's show, or the monitor's with its play mode, team part, focus
  // and change_focus counter.
  enum class Form { File, Monitor };

  // The parameters a show needs: the stamina an unused slot shows (the
  // initial values) and the normal view width in degrees.
  struct ShowSettings {
    double stamina = 8000, effort = 1, recovery = 1, capacity = 130600;
    double visibleAngle = 90;
  };
  static ShowSettings showSettings(const Params& params);

  // v rounded to a multiple of 0.0001 (ties to even), then as appendG6.
  static void appendQ4(std::string& out, double v);
  // v rounded to a multiple of 0.001 (ties to even), then as appendG6.
  static void appendQ3(std::string& out, double v);
  // C's "%g": six significant digits, trailing zeros dropped, the exponent
  // form below 1e-4 and from 1e6 on.
  static void appendG6(std::string& out, double v);
  // "0x" and lower-case digits; 0 is "0".
  static void appendHex(std::string& out, unsigned long v);

  // "ULG5".
  static std::string header();
  // "(server_param (NAME VALUE)...)" or "(player_param ...)": every key the
  // stand-in has in the group, in byte order of the names.
  static std::string parameters(const Params& params, ParamGroup group);
  // "(player_type (id N)(player_speed_max V)...)", the 29 fields in order.
  static std::string playerType(const HeteroType& type);
  // The play mode's number on the monitor link (kick_off_l 4, ...).
  static int playModeId(PlayMode m);
  // "(playmode T NAME)".
  static std::string playMode(int time, PlayMode m);
  // "(team T LEFT RIGHT SL SR)", "null" for a side without a name.
  static std::string team(int time, const World& w);
  // "(msg T B \"TEXT\")", newlines in the text turned into spaces.
  static std::string msg(int time, int board, const std::string& text);
  // "(show T BALL P1 ... P22)" of the world as it stands (the monitor's
  // "(show T (pm ID) (tm ...) BALL P1 ... P22)"), appended to out.
  static void appendShow(std::string& out, const World& w, const ShowFlags& flags, const ShowSettings& settings,
                         Form form = Form::File);

 private:
  static void appendTeamPart(std::string& out, const World& w);
  static void appendPlayer(std::string& out, const PlayerState& p, int side, int unum, unsigned state,
                           const ShowSettings& settings, Form form);
};

}  // namespace standin

#endif
