#pragma once
// The pieces the random map's passes are made of, on the cells of
// g_mapCells; for the passes themselves (random_map.cpp) and tests.
namespace frontend {

void RaiseBlob(int x, int y, int top);
void TerrainPatch(int x, int y, int size, char letter);
void WaterBlock(int index, int n);
void LowerArea(int x, int y, int n, int level);
void HexsidePath(int index, int inDirection, int outDirection, int layer);
void StreamWalker(int x, int y, int direction);
void RiverWalker(int x, int y, int direction);
void GullyWalker(int x, int y, int direction);
void LakeWalker(int x, int y, int length);
void MainRiver(int x, int y);
void CoastBand();
void TownWalker(int x, int y, int n);
void RoadWalker(int x, int y, int direction, int layer);
void FarmCluster(int x, int y, int n);

}  // namespace frontend
