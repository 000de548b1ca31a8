#include "ProductCatalogue.h"

namespace zelvor
{
namespace
{
struct PortPattern
{
    const char* pattern;
    int productId;
};

// Order matters: the first pattern that matches names the product. Only the Tevrak X
// line is listed; any other product's port is unknown.
constexpr PortPattern portPatterns[] = {
    { "*tevrak?3x*", 147 }, { "*tevrak?4x*", 148 }, { "*tevrak?5x*", 149 },
    { "*tevrak?6x*", 150 }, { "*tevrak?8x*", 151 },
};

struct ProductRow
{
    int productId;
    const char* name;
};

constexpr ProductRow products[] = {
    { 147, "Tevrak 3" }, { 148, "Tevrak 4" }, { 149, "Tevrak 5" }, { 150, "Tevrak 6" }, { 151, "Tevrak 8" },
};
} // namespace

juce::String getProductName (int productId)
{
    for (const auto& row : products)
        if (row.productId == productId)
            return row.name;
    return "Unknown";
}

int identifyProduct (const juce::String& portName)
{
    const auto name = portName.toLowerCase().trim();
    for (const auto& entry : portPatterns)
        if (name.matchesWildcard (entry.pattern, true))
            return entry.productId;
    return unknownProductId;
}

bool isKnownProduct (int productId) { return productId != unknownProductId; }

bool firmwareFileMatchesProduct (const juce::String& fileName, int productId)
{
    // A file of any model of the line fits every model of the line.
    if (productId >= 147 && productId <= 151)
        return fileName.matchesWildcard ("*tevrak_*x_*", true);

    // Products without file-name patterns accept any file.
    return true;
}
} // namespace zelvor
