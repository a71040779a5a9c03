/*
 * Keeps a colour's current stock between zero and its total, for amounts of zero or more, along
 * with a selection flag that does not affect the stock.
 */
#pragma once
// The stock of one palette colour.
#include <algorithm>
#include <string>

namespace Game::Logic::Gameplay::Menu {

class VoxelColorItemModel
{
public:
    VoxelColorItemModel(std::string color, int stock)
        : _color(std::move(color)), _totalStock(stock), _currentStock(stock)
    {}
    void Select(bool value) { _isSelected = value; }
    void RemoveOneFromStock() { RemoveManyFromStock(1); }
    // With 2 left, taking 5 gives max(0, -3), so 0.
    void RemoveManyFromStock(int amount) { _currentStock = std::max(0, _currentStock - amount); }
    // With a full stock of 10, min(10, 11) keeps it at 10.
    void ReturnOneToStock() { _currentStock = std::min(_totalStock, _currentStock + 1); }
    void ResetStock() { _currentStock = _totalStock; }

    const std::string& Color() const { return _color; }
    int TotalStock() const { return _totalStock; }
    int CurrentStock() const { return _currentStock; }
    bool IsSelected() const { return _isSelected; }

private:
    std::string _color;
    int _totalStock = 0;
    int _currentStock = 0;
    bool _isSelected = false;
};

} // namespace Game::Logic::Gameplay::Menu
