#pragma once
// Event data of the (sender, data) events of the model.
namespace Game {

class EventArgs
{
public:
    virtual ~EventArgs() = default;
    // The shared empty event data.
    static const EventArgs Empty;
};

inline const EventArgs EventArgs::Empty{};

} // namespace Game
