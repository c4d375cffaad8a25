#ifndef KVO_BASIC_COACH_H
#define KVO_BASIC_COACH_H

// The coach's behaviour. It introduces the coach to the server, asks for
// the global view and follows the game cycle by cycle: once, before the
// kick-off, it gives ten field players heterogeneous player types by the
// ranking of HeteroPlayerSelection; during the game it answers a player's
// stamina request by substituting that player with a fresh player of the
// same type at the next dead ball, at most three times per game. In the
// console modes a stdin thread reads commands instead.

#include "ActHandler.h"
#include "InitResend.h"
#include "ServerSettings.h"
#include "WorldModel.h"
#include "heterselection.h"

#include <atomic>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

// The type statistics and ranking of the run (defined by the coach's main).
extern HeteroPlayerSelection sel;

class BasicCoach
{
public:
  static constexpr int MAX_RESUBSTITUTIONS     = 3;
  static constexpr int LAST_REQUEST_CYCLE      = 2500; // requests from it on
                                                        // are refused
  static constexpr int RESUBSTITUTION_INTERVAL = 100;   // cycles
  static constexpr int MAX_CONSOLE_LINE        = 4096;  // with the terminator
  // An init refused because the team has no players yet goes out again
  // once every INIT_RETRY_MS, for at most INIT_RETRY_LIMIT_MS.
  static constexpr int INIT_RETRY_MS           = 1000;
  static constexpr int INIT_RETRY_LIMIT_MS     = 20000;

protected:
  ActHandler           *ACT;  // where commands and texts go, not owned
  WorldModel           *WM;   // the game as the coach sees it, not owned
  ServerSettings       *SS;   // the server parameters, not owned

  HeteroPlayerSettings  m_player_types[WorldModel::MAX_HETERO_PLAYERS];
  std::atomic<bool>     bContLoop;
  bool                  bChangePlayer;
  int                   iPlayerToChange;
  int                   iPlayerHaveChange[MAX_RESUBSTITUTIONS];
  int                   iPlayerToChangeType;
  int                   iChangePlayerCycle[MAX_RESUBSTITUTIONS];

  // What the main loop keeps for the whole run.
  bool                  bSubstituted;        // the types were chosen
  int                   iChangePlayerCount;  // re-substitutions made

  std::string           m_strInit;           // the init message sent
  bool                  m_bGaveUpInit;       // the init stayed refused
                                             // or unanswered
  bool                  m_bUnanswered;       // no answer came at all
  int                   m_iInitsSent;        // the inits sent so far

public:
  BasicCoach( ActHandler *act, WorldModel *wm, ServerSettings *ss,
              const char *strTeamName, double dVersion, bool isTrainer );
  virtual ~BasicCoach( );
  BasicCoach( const BasicCoach & ) = delete;
  BasicCoach &operator=( const BasicCoach & ) = delete;

  // Runs until time over, the server's silence or a cleared bContLoop;
  // returns at once when the init stays refused or unanswered
  // (waitForInitReply).
  virtual void mainLoopNormal( );

  // Waits for the server's answer to the init. While no answer comes, the
  // init goes out again as the player's does (InitResend, one line on
  // stderr at the first time). While the server refuses it with
  // "(error no_such_team)" (an online coach whose team has no player yet),
  // the init goes out again every INIT_RETRY_MS, with one line on stderr,
  // for at most iLimitMs. True when it was accepted; false when it was
  // refused to the end, when the wait after the last init passed without
  // an answer (isUnanswered) or when the loop was stopped.
  bool         waitForInitReply( int iLimitMs = INIT_RETRY_LIMIT_MS );
  // The init stayed refused or unanswered: the run is a failure.
  bool         hasGivenUpInit( ) const;
  // The server answered none of the inits sent (getInitsSent of them).
  bool         isUnanswered( ) const;
  int          getInitsSent( ) const;
  // Introduced as the trainer ("(init (version V))").
  bool         isTrainer( ) const;

  // One pass of the loop after new information: the type choice before
  // the kick-off, the stamina requests and the re-substitution at a dead
  // ball during the game. Once the types of the kick-off are sent, one
  // line on stdout says how many changes went out: "(BasicCoach::
  // chooseTypes) the coach of TEAM on the l side has sent its player
  // types: N changes".
  void         handleNewInformation( );

  // Sends "(change_player_type iPlayer iPlayerType)" at once; true when it
  // went out, with the line "coachmsg: changed player ..." on stderr that
  // names the coach (getCoachName). A player outside 1 .. 11 or a type that
  // the server did not announce is refused and not sent (one line on
  // stderr).
  bool         substitutePlayer( int iPlayer, int iPlayerType );

  // The stamina requests among the player messages of the cycle in which
  // the last one arrived.
  void         analyzeCoachHearPlayerMessage( );
  // Whether a stamina request of iSender heard at iCycle is accepted.
  bool         isStaminaRequestAccepted( int iSender, int iCycle ) const;

  // The (player, type) pairs that the ranking gives, in the order they are
  // sent, with at most iPtMax players of one type in the team (the
  // goalkeeper keeps type 0). Without a limit it stops at the first ranked
  // type that is type 0.
  static std::vector<std::pair<int, int>>
               getTypeAssignment( const std::vector<PlayerTypeWeights> &ranking,
                                  int iPtMax = ServerSettings::NO_PT_MAX );
  // The re-substitutions allowed in a game: the server's subs_max, at
  // most MAX_RESUBSTITUTIONS.
  int          getMaxResubstitutions( ) const;

  // The console.
  void         handleStdin( );
  bool         executeStringCommand( char *str );
  void         showStringCommands( std::ostream &out ) const;

  bool         isContLoop( ) const;
  void         stopLoop( );

  // The pending re-substitution and those made, for inspection.
  bool         isChangePlayerPending( ) const;
  int          getPlayerToChange( ) const;
  int          getPlayerToChangeType( ) const;
  int          getChangePlayerCount( ) const;
  bool         isSubstituted( ) const;
  // "the coach of TEAM on the l side" (or r), or "the trainer" without a
  // side.
  std::string  getCoachName( ) const;

private:
  // The steps of waitForInitReply: false when the wait ends without an
  // admission. An init without an answer goes out again by resend; one
  // refused goes out again every INIT_RETRY_MS until iLimitMs.
  bool         resendUnansweredInit( InitResend &resend, int *iSinceSendMs );
  bool         retryRefusedInit( int iWaitedMs, int iLimitMs,
                                 int *iSinceSendMs );
  void         sendInitAgain( );
  void         chooseTypes( );
  bool         isPlayerMessageOfLastCycle( );
  void         resubstituteAtDeadBall( );
};

// The stdin thread's entry; threadarg is the BasicCoach.
void *stdin_callback( void *threadarg );

#endif
