// The iteration over object sets walks a table of each set's members; it
// must return what a scan of every identifier with SoccerTypes::isInSet and
// the confidence conditions returns, in the same order, from every cursor,
// in both directions, for every set and for a goalkeeper known or not.

#include "WorldModelFixture.h"

#include <vector>

namespace
{

// The scan of every identifier from the cursor on.
ObjectT referenceNext( const WorldModel &wm, const PlayerSettings &ps,
                       int &iIndex, ObjectSetT g, double dConf, bool bForward )
{
  const ObjectT objGoalie = g == OBJECT_SET_TEAMMATES_NO_GOALIE
                              ? wm.getOwnGoalieType( )
                              : OBJECT_TEAMMATE_1;
  if( iIndex < 0 )
    iIndex = bForward ? -1 : OBJECT_MAX_OBJECTS;
  const bool bPlayerSet = g == OBJECT_SET_TEAMMATES ||
                          g == OBJECT_SET_OPPONENTS || g == OBJECT_SET_PLAYERS;
  if( dConf == -1.0 && bPlayerSet )
    dConf = ps.getPlayerConfThr( );
  const int iStep = bForward ? 1 : -1;
  for( int i = bForward ? iIndex + 1 : std::min( iIndex, (int) OBJECT_MAX_OBJECTS ) - 1;
       i >= 0 && i < OBJECT_MAX_OBJECTS; i += iStep )
  {
    const ObjectT o = static_cast<ObjectT>( i );
    const bool bSeenLast = dConf == 1.0 &&
                           wm.getTimeLastSeeMessage( ).getTime( ) != -1 &&
                           wm.getTimeLastSeen( o ) == wm.getTimeLastSeeMessage( );
    if( SoccerTypes::isInSet( o, g, objGoalie ) &&
        ( wm.getConfidence( o ) >= dConf || bSeenLast ) )
    {
      iIndex = i;
      return o;
    }
  }
  return OBJECT_ILLEGAL;
}

class ObjectSetIterationTest : public WorldModelFixture
{
protected:
  // Players seen at several ages, flags seen now or earlier.
  void placeScene( bool bGoalieKnown )
  {
    setCurrentTime( 200 );
    setSeeAtCurrentTime( );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
    const int AGES[] = { 0, 1, 5, 20, 60 };
    for( int i = 0; i < 11; i++ )
    {
      if( i != 6 )
        placePlayer( SoccerTypes::getTeammateObjectFromIndex( i ),
                     VecPosition( -40 + 5 * i, 10 ), AGES[i % 5],
                     bGoalieKnown && i == 0 );
      placePlayer( SoccerTypes::getOpponentObjectFromIndex( i ),
                   VecPosition( 40 - 5 * i, -10 ), AGES[( i + 2 ) % 5] );
    }
    for( int i = OBJECT_GOAL_L; i <= OBJECT_FLAG_C; i += 3 )
    {
      Object *flag = wm( ).getObjectPtrFromType( static_cast<ObjectT>( i ) );
      if( flag != nullptr )
        flag->setTimeLastSeen( timeAgo( i % 2 ) );
    }
  }

  // Every cursor value, every set, both directions, several confidences.
  void expectSameAsReference( )
  {
    const double CONFIDENCES[] = { -1.0, 0.0, 0.5, 0.9, 1.0 };
    int iReturned = 0;
    for( int g = 0; g <= OBJECT_SET_ILLEGAL; g++ )
      for( double dConf : CONFIDENCES )
        for( bool bForward : { false, true } )
          for( int iCursor = -2; iCursor <= OBJECT_MAX_OBJECTS + 1; iCursor++ )
          {
            const ObjectSetT set = static_cast<ObjectSetT>( g );
            int iIndex = iCursor, iReference = iCursor;
            for( int iStep = 0; iStep < OBJECT_MAX_OBJECTS + 1; iStep++ )
            {
              const ObjectT o = wm( ).iterateObjectNext( iIndex, set, dConf,
                                                         bForward );
              const ObjectT oReference = referenceNext( wm( ), ps, iReference,
                                                        set, dConf, bForward );
              ASSERT_EQ( oReference, o )
                << "set " << g << ", confidence " << dConf << ", forward "
                << bForward << ", cursor " << iCursor << ", step " << iStep;
              ASSERT_EQ( iReference, iIndex );
              if( o == OBJECT_ILLEGAL )
                break;
              iReturned++;
            }
          }
    EXPECT_GT( iReturned, 10000 );
  }
};

TEST_F( ObjectSetIterationTest, SameAsScanWithGoalieKnown )
{
  placeScene( true );
  ASSERT_EQ( OBJECT_TEAMMATE_1, wm( ).getOwnGoalieType( ) );
  expectSameAsReference( );
}

TEST_F( ObjectSetIterationTest, SameAsScanWithGoalieUnknown )
{
  placeScene( false );
  expectSameAsReference( );
}

TEST_F( ObjectSetIterationTest, SameAsScanBeforeAnySee )
{
  setCurrentTime( 3 );
  expectSameAsReference( );
}

} // namespace
