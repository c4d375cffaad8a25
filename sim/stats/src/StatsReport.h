#ifndef MATCHSTATS_STATSREPORT_H
#define MATCHSTATS_STATSREPORT_H

#include <array>
#include <string>
#include <vector>

#include "MatchStats.h"

namespace matchstats {

// The statistics as a table (one row per figure, a column per side) and as
// JSON, for the match runner's output, its logs directory and the replay page.
class StatsReport {
 public:
  struct Row {
    std::string label, left, right;
  };

  StatsReport(const GameFigures& figures, const std::array<std::string, 2>& teams)
      : m_figures(figures), m_teams(teams) {}

  // The rows of the table with a column per side.
  std::vector<Row> rows() const;
  // The rows of both sides together, with a column per half (first,
  // second); none for a game of one half.
  std::vector<Row> halfRows() const;
  // The figures of the play (PlayFigures), with a column for the whole game
  // and one for a side (the mean of the two sides).
  std::vector<Row> playRows() const;
  std::string text() const;
  std::string json() const;

  // The table of the means of several games' tables, row by row (a cell
  // "3 (12.5)" averages both numbers), with the number of games in the title.
  static std::string meanText(const std::vector<std::vector<Row>>& games, const std::array<std::string, 2>& teams);
  static std::vector<Row> meanRows(const std::vector<std::vector<Row>>& games);
  // The table of rows with a column per half, as halfRows() gives them
  // (nothing without rows).
  static std::string halvesText(const std::vector<Row>& halves);
  // The table of the play figures, as playRows() gives them.
  static std::string playText(const std::vector<Row>& play);
  // The headings of the columns of that table.
  static const std::array<std::string, 2>& halfHeadings();

  // The set-play kinds in the order of the table.
  static const std::vector<std::string>& setPlayKinds();
  // A JSON string literal; '<', '>' and '&' escaped too, so that it can
  // stand inside a script element of a page.
  static std::string jsonString(const std::string& s);
  // A number as JSON writes it, `decimals` places at most.
  static std::string number(double v, int decimals);

 private:
  std::string sideJson(int side) const;
  std::string playJson() const;
  static std::string jsonRows(const std::vector<Row>& rows);
  static std::string layout(const std::string& title, const std::array<std::string, 2>& teams,
                            const std::vector<Row>& rows);

  const GameFigures& m_figures;
  std::array<std::string, 2> m_teams;
};

}  // namespace matchstats

#endif
