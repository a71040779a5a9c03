/*
 * Builds and reads three-dimensional grids with bounds checks, so a caller may ask about positions
 * past an edge. The vector overloads cut each coordinate to a whole number and pass it to the
 * integer ones, and the neighbour lookups add a side's step to a position and read through the
 * same checked getter. The methods that filter treat an element as empty when it tests false, so
 * they need a T that can be tested that way, such as a pointer.
 */
#pragma once
// Three-dimensional grids indexed [x][y][z]; an empty element is the value-initialised T.
#include <map>
#include <vector>

#include <glm/vec3.hpp>

#include "player/blueprints/Voxel.h"

namespace Game::Logic::Gameplay::Constructor {

// The inner vectors are separate and may differ in length, so the checks measure the very column
// and row being read.
template <typename T> using Matrix3 = std::vector<std::vector<std::vector<T>>>;

class MatrixHelper
{
public:
    using Side = GameData::Voxel::Side;

    // Sizes must not be negative, since the cast would turn -1 into an enormous count.
    template <typename T> static Matrix3<T> InitMatrix(int sizeX, int sizeY, int sizeZ)
    {
        return Matrix3<T>(static_cast<std::size_t>(sizeX),
                          std::vector<std::vector<T>>(static_cast<std::size_t>(sizeY),
                                                      std::vector<T>(static_cast<std::size_t>(sizeZ))));
    }

    // Each index is checked before the next level is opened, so a bad x never reaches m[x].
    template <typename T> static bool IsValidPosition(const Matrix3<T>& m, int x, int y, int z)
    {
        if (x < 0 || static_cast<std::size_t>(x) >= m.size())
            return false;
        const auto& column = m[static_cast<std::size_t>(x)];
        if (y < 0 || static_cast<std::size_t>(y) >= column.size())
            return false;
        return z >= 0 && static_cast<std::size_t>(z) < column[static_cast<std::size_t>(y)].size();
    }
    template <typename T> static bool IsValidPosition(const Matrix3<T>& m, const glm::vec3& p)
    {
        // The cast drops the fraction: 2.9 is read as 2, while -1 stays outside.
        return IsValidPosition(m, static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z));
    }

    // Outside the grid the result is the same empty T as for a free slot, so a caller who must
    // tell them apart needs IsValidPosition.
    template <typename T> static T GetVoxelFromMatrix(const Matrix3<T>& m, int x, int y, int z)
    {
        if (!IsValidPosition(m, x, y, z))
            return T{};
        return m[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)][static_cast<std::size_t>(z)];
    }
    template <typename T> static T GetVoxelFromMatrix(const Matrix3<T>& m, const glm::vec3& p)
    {
        return GetVoxelFromMatrix(m, static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z));
    }

    // Positions outside the matrix are ignored.
    template <typename T> static void AddVoxelToMatrix(Matrix3<T>& m, const glm::vec3& p, T element)
    {
        if (!IsValidPosition(m, p))
            return;
        m[static_cast<std::size_t>(p.x)][static_cast<std::size_t>(p.y)][static_cast<std::size_t>(p.z)] =
            std::move(element);
    }

    template <typename T> static T GetNeighborBySide(const Matrix3<T>& m, const glm::vec3& p, Side side)
    {
        const auto& directions = GameData::Voxel::Direction();
        auto it = directions.find(side);
        // A side that has no step gives an empty element and not the element at p itself.
        if (it == directions.end())
            return T{};
        return GetVoxelFromMatrix(m, p + it->second);
    }

    // Every side (in the enumeration's order) whose neighbour is not empty.
    template <typename T> static std::map<Side, T> GetDirectNeighbours(const Matrix3<T>& m, const glm::vec3& p)
    {
        std::map<Side, T> out;
        for (const auto& [side, step] : GameData::Voxel::Direction()) {
            // At the grid's edge the getter gives an empty element, which the test below drops, so
            // edges need no case of their own.
            T element = GetVoxelFromMatrix(m, p + step);
            if (element)
                out.emplace(side, std::move(element));
        }
        return out;
    }

    // The non-empty elements of layer y, x ascending, then z ascending.
    template <typename T> static std::vector<T> GetElementsByY(const Matrix3<T>& m, int y)
    {
        std::vector<T> out;
        for (const auto& column : m) {
            // The height is tested for each column on its own; a layer that no column has gives an
            // empty list.
            if (y < 0 || static_cast<std::size_t>(y) >= column.size())
                continue;
            for (const T& element : column[static_cast<std::size_t>(y)])
                if (element)
                    out.push_back(element);
        }
        return out;
    }
};

} // namespace Game::Logic::Gameplay::Constructor
