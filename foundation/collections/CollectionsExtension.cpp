/*
 * Creates the shared Mersenne Twister on the first call; later calls continue its sequence.
 */
#include "foundation/collections/CollectionsExtension.h"

namespace Corvane::Xml::Utils::Collections {

std::mt19937& CollectionsExtension::RandomEngine()
{
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

} // namespace Corvane::Xml::Utils::Collections
