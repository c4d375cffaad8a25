// The visual system: the scan, the request path with its sweeps, and the
// watch request record.

#include "visualsystem.h"

#include "ActHandler.h"
#include "ConcreteVisualPolicy.h"
#include "Player.h"
#include "WorldModel.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace
{
  // The full view angle of a width: twice its half view angle.
  double getViewAngle( ViewAngleT viewwidth )
  {
    switch( viewwidth )
    {
      case VA_NARROW: return 45.0;
      case VA_NORMAL: return 90.0;
      case VA_WIDE:   return 180.0;
      // Any other width, VA_ILLEGAL included, counts as a view of no extent.
      default:        return 0.0;
    }
  }

  // Combines two priorities as the root of the sum of their squares, so 3 and 4 give 5.
  // priority_sub reverses this: 5 without 3 is 4 again, which lets the sweeps drop a request
  // without adding up the window anew.
  double priority_sum( double priority1, double priority2 )
  {
    return std::sqrt( priority1 * priority1 + priority2 * priority2 );
  }

  // The running value without priority2; 0 when it cannot be removed.
  double priority_sub( double priority1, double priority2 )
  {
    if( priority1 > 0 && priority2 <= priority1 )
      return std::sqrt( priority1 * priority1 - priority2 * priority2 );
    return 0.0;
  }

  // +1 in even cycles, -1 in odd ones: the side of this cycle's swing.
  int getSwingSign( int iCycle )
  {
    return iCycle % 2 == 0 ? 1 : -1;
  }

  // Narrow in two cycles of three, normal in the third.
  ViewAngleT getWidthByCycle( int iCycle )
  {
    // Cycles 99, 100 and 101 give narrow, narrow and normal. The swing side repeats every two
    // cycles, so side and width together repeat every six.
    return iCycle % 3 == 2 ? VA_NORMAL : VA_NARROW;
  }
}

// ============================================================ requests

double VisualRequest::getRequestedPriority( ViewAngleT width ) const
{
  // The sweeps must add and remove a request with the same width, or priority_sub would not undo
  // priority_sum.
  return width == VA_NARROW ? m_priority * CP_NARROW_FACTOR : m_priority;
}

AngDeg VisualRequest::getViewCenter( CenterT center, AngDeg ang_inf ) const
{
  switch( center )
  {
    case ORIGINAL:
      return m_requestedAngle;
    case CLOCKWISE:
      // The sweep passes the far end of its window as ang_inf, so requests at 10 and 50 give the
      // centre 30. The counterclockwise case reaches the same midpoint from the upper end.
      return m_requestedAngle + ( ang_inf - m_requestedAngle ) * 0.5;
    case COUNTERCLOCKWISE:
      return m_requestedAngle - ( m_requestedAngle - ang_inf ) * 0.5;
    default:
      return std::numeric_limits<double>::quiet_NaN( );
  }
}

std::ostream &operator<<( std::ostream &os, const OptimalWatchInfo & )
{
  return os;
}

// ================================================ construction and links

VisualSystem::VisualSystem( ) :
  m_opWatchInfo( VA_ILLEGAL, 0.0, -1.0 )
{
  m_visualPolicies.emplace_back( new InterceptionVisualPolicy( ) );
  m_visualPolicies.emplace_back( new HandleBallVisualPolicy( ) );
  m_visualPolicies.emplace_back( new DefendVisualPolicy( ) );
}

// Defined here because the header only forward-declares BaseVisualPolicy, and destroying the owned
// policies needs the complete type.
VisualSystem::~VisualSystem( )
{
  m_visualPolicies.clear( );
  m_visualRequests.clear( );
}

void VisualSystem::init( WorldModel *wm, ActHandler *act, Player *player,
                         Formations *fs )
{
  // The pointers are only stored and the destructor does not free them, so the linked objects must
  // outlive every use of the visual system.
  m_worldModel = wm;
  ACT          = act;
  m_player     = player;
  m_formations = fs;
}

void VisualSystem::cleanupVisualRequests( )
{
  m_visualRequests.clear( );
}

// ================================================================ scan

void VisualSystem::doScanVisualStratage( SoccerCommand soc )
{
  // Called before the links are set (a routine run without the control
  // loop), the scan has nothing to look with.
  if( !isLinked( ) )
    return;
  if( m_worldModel->getRelativeDistance( OBJECT_BALL ) < 2.5 )
    doScanVisualStratageHandBall( soc );
  else
    doScanVisualStratageWithoutBall( soc );
}

void VisualSystem::doScanVisualStratageWithoutBall( SoccerCommand )
{
  if( !isLinked( ) )
    return;
  const int iSign = getSwingSign( m_worldModel->getCurrentCycle( ) );
  // The width has to be chosen first, as the swing below is a share of it.
  doVisualWidthDecision( );
  const AngDeg angBall = ( m_worldModel->getBallPos( ) -
                           m_worldModel->getAgentGlobalPosition( ) )
                           .getDirection( );
  // The neck aims a fifth of the view angle beside the ball: 9 degrees when narrow, 18 when
  // normal, 36 when wide. This is less than half the view, so the ball stays inside it when the
  // neck reaches that direction.
  const AngDeg ang = VecPosition::normalizeAngle(
    angBall + iSign * 0.2f * getViewAngle( m_opWatchInfo.m_viewWidth ) );
  queueNeckAndView( ang, SoccerCommand( CMD_ILLEGAL ) );
}

void VisualSystem::doScanVisualStratageHandBall( SoccerCommand )
{
  if( !isLinked( ) )
    return;
  const int iSign = getSwingSign( m_worldModel->getCurrentCycle( ) );
  doVisualWidthDecisionHandBall( );
  // The margin is the overlap of the left and right swings at one width. Narrow aims at 15 degrees
  // either side of the body and covers -7.5 to 37.5 or -37.5 to 7.5, sharing 15 degrees; normal
  // aims at 30 and shares 30.
  const double dMargin = m_opWatchInfo.m_viewWidth == VA_NARROW ? 15 : 30;
  const AngDeg ang = VecPosition::normalizeAngle(
    m_worldModel->getAgentGlobalBodyAngle( ) +
    0.5 * iSign * ( getViewAngle( m_opWatchInfo.m_viewWidth ) - dMargin ) );
  queueNeckAndView( ang, SoccerCommand( CMD_ILLEGAL ) );
}

void VisualSystem::doVisualWidthDecision( )
{
  const double dBall = m_worldModel->getRelativeDistance( OBJECT_BALL );
  // Both limits are exclusive: at exactly 50 the view is normal, and at exactly 10 the cycle
  // decides.
  if( dBall > 50.0 )
    m_opWatchInfo.m_viewWidth = VA_WIDE;
  else if( dBall > 10.0 )
    m_opWatchInfo.m_viewWidth = VA_NORMAL;
  else
    m_opWatchInfo.m_viewWidth =
      getWidthByCycle( m_worldModel->getCurrentCycle( ) );
}

void VisualSystem::doVisualWidthDecisionHandBall( )
{
  m_opWatchInfo.m_viewWidth =
    getWidthByCycle( m_worldModel->getCurrentCycle( ) );
}

void VisualSystem::queueNeckAndView( AngDeg ang, SoccerCommand soc )
{
  // The neck skill takes a point, so the direction is turned into one at distance 1 from the
  // agent.
  const VecPosition posView = m_worldModel->getAgentGlobalPosition( ) +
                              VecPosition::getVecPositionFromPolar( 1.0, ang );
  ACT->putCommandInQueue( m_player->turnNeckToPoint( posView, soc ) );
  ACT->putCommandInQueue( SoccerCommand( CMD_CHANGEVIEW,
                                         m_opWatchInfo.m_viewWidth, VQ_HIGH ) );
}

// ======================================================== request path

void VisualSystem::doVisualDecision( VisualModeT vm, SoccerCommand soc )
{
  if( !isLinked( ) )
    return;
  // The order matters: the sweep reads the width from the watch information, and the execution
  // reads the centre that the sweep leaves there. The request list is not emptied here;
  // cleanupVisualRequests does that.
  submitVisualRequests( vm );
  doVisualWidthDecision( );
  getOptimalWatchInfo( );
  executeVisualDecision( soc );
}

void VisualSystem::submitVisualRequests( VisualModeT vm )
{
  const SoccerCommand soc( CMD_ILLEGAL );
  // More than one policy may accept the mode; their requests all go into the same list.
  for( const std::unique_ptr<BaseVisualPolicy> &policy : m_visualPolicies )
    if( policy->shouldIUseThisPolicy( vm ) )
      policy->raiseVisualRequests( m_visualRequests, m_worldModel,
                                   m_formations, soc );
}

void VisualSystem::getOptimalWatchInfo( )
{
  // Without requests the centre and priority of the last choice stay, so doVisualDecision still
  // queues a turn to that centre.
  if( m_visualRequests.empty( ) )
    return;

  // A single request is handled apart because the sweeps skip their last start and would compare
  // no window at all. Its priority is stored without the narrow weight.
  if( m_visualRequests.size( ) == 1 )
  {
    if( m_opWatchInfo.m_viewWidth == VA_ILLEGAL )
      m_opWatchInfo.m_viewWidth = VA_NORMAL;
    m_opWatchInfo.m_viewCenter = m_visualRequests.front( ).m_requestedAngle;
    m_opWatchInfo.m_priority   = m_visualRequests.front( ).m_priority;
    return;
  }

  // Both sweeps rely on ascending angles to find the end of a window.
  m_visualRequests.sort( );
  if( m_opWatchInfo.m_viewWidth == VA_ILLEGAL )
  {
    const OptimalWatchInfo infoNormal =
      getOptimalWatchInfoWithViewWidth( VA_NORMAL );
    const OptimalWatchInfo infoNarrow =
      getOptimalWatchInfoWithViewWidth( VA_NARROW );
    // On equal priorities the narrow view is taken.
    m_opWatchInfo = infoNormal.m_priority > infoNarrow.m_priority
                    ? infoNormal : infoNarrow;
  }
  else
    m_opWatchInfo = getOptimalWatchInfoWithViewWidth(
                      m_opWatchInfo.m_viewWidth );
}

OptimalWatchInfo VisualSystem::getOptimalWatchInfoWithViewWidth(
  ViewAngleT width ) const
{
  const OptimalWatchInfo infoCw  = getOptimalWatchInfoClockwisely( width );
  const OptimalWatchInfo infoCcw = getOptimalWatchInfoCounterClockwisely(
                                     width );
  // A tie goes to the counterclockwise sweep. In a normal view, requests at 0, 60 and 120 with
  // priorities 3, 4 and 3 give 5 both ways, with centre 30 clockwise and 90 counterclockwise, so
  // 90 is chosen.
  return infoCw.m_priority > infoCcw.m_priority ? infoCw : infoCcw;
}

OptimalWatchInfo VisualSystem::getOptimalWatchInfoClockwisely(
  ViewAngleT width ) const
{
  const std::vector<VisualRequest> req( m_visualRequests.begin( ),
                                        m_visualRequests.end( ) );
  const int    n      = static_cast<int>( req.size( ) );
  const double dAngle = getViewAngle( width );
  OptimalWatchInfo best( width, n > 0 ? req[0].m_requestedAngle : 0.0, 0.0 );

  double dValue = 0.0;
  int    iEnd   = 0;   // the first request after the current window
  // The window that starts at the last request is not compared.
  for( int i = 0; i < n - 1; i++ )
  {
    // Sliding the start up by one drops the request just left behind; those still inside keep
    // their share of the value.
    if( i > 0 )
      dValue = priority_sub( dValue, req[i - 1].getRequestedPriority( width ) );
    // True at the first start, and when the previous window held only its own start. Moving iEnd
    // past request i keeps the loop below from adding it a second time.
    if( iEnd <= i )
    {
      dValue = priority_sum( dValue, req[i].getRequestedPriority( width ) );
      iEnd   = i + 1;
    }
    while( iEnd < n && req[iEnd].m_requestedAngle - req[i].m_requestedAngle
                       <= dAngle )
    {
      dValue = priority_sum( dValue, req[iEnd].getRequestedPriority( width ) );
      iEnd++;
    }
    // Only a greater value replaces the best, so among equal windows the one with the smallest
    // start angle stays.
    if( dValue > best.m_priority )
      best = OptimalWatchInfo( width,
               req[i].getViewCenter( CLOCKWISE,
                                     req[iEnd - 1].m_requestedAngle ),
               dValue );
  }
  return best;
}

OptimalWatchInfo VisualSystem::getOptimalWatchInfoCounterClockwisely(
  ViewAngleT width ) const
{
  const std::vector<VisualRequest> req( m_visualRequests.begin( ),
                                        m_visualRequests.end( ) );
  const int    n      = static_cast<int>( req.size( ) );
  const double dAngle = getViewAngle( width );
  OptimalWatchInfo best( width, n > 0 ? req[n - 1].m_requestedAngle : 0.0,
                         0.0 );

  double dValue = 0.0;
  int    iEnd   = n - 1;   // the first request below the current window
  // The window that starts at the smallest angle is not compared.
  for( int i = n - 1; i > 0; i-- )
  {
    // The mirror of the clockwise step: the start moves down, so the request above it leaves the
    // window.
    if( i < n - 1 )
      dValue = priority_sub( dValue, req[i + 1].getRequestedPriority( width ) );
    if( iEnd >= i )
    {
      dValue = priority_sum( dValue, req[i].getRequestedPriority( width ) );
      iEnd   = i - 1;
    }
    while( iEnd >= 0 && req[i].m_requestedAngle - req[iEnd].m_requestedAngle
                        <= dAngle )
    {
      dValue = priority_sum( dValue, req[iEnd].getRequestedPriority( width ) );
      iEnd--;
    }
    // The request at iEnd + 1 is the lowest one inside the window, so the centre lies midway
    // between the outermost covered requests. Equal values keep the window with the larger start
    // angle.
    if( dValue > best.m_priority )
      best = OptimalWatchInfo( width,
               req[i].getViewCenter( COUNTERCLOCKWISE,
                                     req[iEnd + 1].m_requestedAngle ),
               dValue );
  }
  return best;
}

void VisualSystem::executeVisualDecision( SoccerCommand soc )
{
  if( !isLinked( ) )
    return;
  queueNeckAndView( m_opWatchInfo.m_viewCenter, soc );
}
