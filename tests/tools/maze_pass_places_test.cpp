// The drawn maps of the maze house and the pass against the compiler's rules:
// as drawn they pass; a moved fixed cell, and a gap in the maze's rim that
// would let the maze's floor patches run out over the house, are refused.
#include <gtest/gtest.h>

#include <string>

#include "place_sources.h"

namespace mv {
namespace {

using places_test::FaultOf;
using places_test::MapSource;

TEST(MazePassPlaces, TheMapsKeepTheirFixedCellsAndTheMazeItsRim) {
  const places_test::CellEdit cases[] = {
      {"14-maze-house.txt", "as drawn", 0, 0, '#', ""},
      {"14-maze-house.txt", "a rim door walled", 30, 6, 'X', ""},
      {"14-maze-house.txt", "maze floor on the rim", 7, 20, 'o', "cell (7, 20), the maze's rim: must be a wall or a closed door"},
      {"14-maze-house.txt", "house floor in a rim door", 41, 24, '.', "cell (41, 24), the maze's rim: must be a wall or a closed door"},
      {"14-maze-house.txt", "an open door in the rim", 30, 6, '+', "cell (30, 6), the maze's rim: must be a wall or a closed door"},
      {"14-maze-house.txt", "the rim's corner open", 41, 42, 'o', "cell (41, 42), the maze's rim: must be a wall or a closed door"},
      {"14-maze-house.txt", "a closed door in the rim", 7, 30, 'D', ""},
      {"14-maze-house.txt", "the way to a door walled", 42, 24, 'W', "cell (42, 24), before the maze's east door: must be open"},
      {"14-maze-house.txt", "the stairs gone", 58, 42, '.', "cell (58, 42), the stairs down into the cellar: feature must be 14"},
      {"14-maze-house.txt", "the other rim door walled", 41, 24, 'X', ""},
      {"14-maze-house.txt", "the house shut off the yard", 5, 23, 'W', "cannot be reached on foot from (1, 25)"},
      {"14-maze-house.txt", "a gap in the border", 63, 10, ',', "cell (63, 10): the border must be impassable"},
      {"12-pass-gate.txt", "as drawn", 0, 0, '#', ""},
      {"12-pass-gate.txt", "the door's cell walled", 11, 1, 'X', "cell (11, 1), inside the door (11, 0): must be open"},
      {"12-pass-gate.txt", "the way down walled in", 11, 20, 'X', "cell (11, 20), above the way down the road: must be open"},
      {"13-pass-top.txt", "as drawn", 0, 0, 'X', ""},
      {"13-pass-top.txt", "a door's cell walled", 18, 11, 'X', "cell (18, 11), inside the door (19, 11): must be open"},
      {"13-pass-top.txt", "the way up walled in", 10, 1, 'X', "cell (10, 1), below the way up the road: must be open"},
  };
  places_test::ExpectCellEdits(cases);
}

// With both rim doors walled, or a door with the maze's wall behind it, the
// house cannot lead into the maze.
TEST(MazePassPlaces, AMazeWithoutADoorIsRefused) {
  MapSource m("14-maze-house.txt");
  ASSERT_GT(m.picture, 0u);
  m.At(30, 6) = 'X';
  m.At(41, 24) = 'X';
  std::string fault = FaultOf(m);
  EXPECT_NE(fault.find("map 14, the maze's rim: no closed door leads through it"), std::string::npos) << fault;
  m.At(41, 24) = 'D';
  m.At(40, 24) = 'X';
  fault = FaultOf(m);
  EXPECT_NE(fault.find("no closed door leads through it"), std::string::npos) << fault;
}

// A map 14 too small to hold the rim is refused, not read past its edge.
TEST(MazePassPlaces, AHouseTooSmallForItsMazeIsRefused) {
  const std::string source =
      "map 14\nlegend #: 10 0\nlegend .: 26 0\npicture\n#####\n#...#\n#####\nend\n";
  const tools::CellKindTables kinds{DefaultTerrainKinds(), DefaultFeatureKinds()};
  try {
    tools::CompilePlaces({{"m.txt", source}}, kinds, nullptr);
    ADD_FAILURE() << "accepted";
  } catch (const tools::Fault& f) {
    EXPECT_NE(std::string(f.what()).find("has no such cell"), std::string::npos) << f.what();
  }
}

}  // namespace
}  // namespace mv
