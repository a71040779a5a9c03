#pragma once
// Fills a tree of registered data objects from an XmlReader, as the mapping declarations
// (XmlMappingAttributes.h) on their members say. Reads only.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/reflect/Registry.h"
#include "engine/reflect/TextSetter.h"
#include "foundation/xml/XmlMappingAttributes.h"
#include "foundation/xml/XmlReader.h"
#include "foundation/xml/XmlSerializeException.h"

namespace Corvane::Xml {

class XmlSerializer
{
public:
    // Elements nested deeper than this inside mapped objects fail instead of exhausting the stack.
    static constexpr int MaxDepth = 256;

    explicit XmlSerializer(const Engine::Reflect::TypeInfo& rootType);

    // Creates the root object and fills it from the reader's first element. Throws
    // XmlSerializeException, the reader's XmlParseException, and the registry's creation and
    // conversion errors; nothing is partly returned.
    Engine::Reflect::Value Deserialize(XmlReader& reader);
    // Advances the reader once and fills current from the element found there.
    void Parse(XmlReader& reader, Engine::Reflect::Value& current);
    void CreateRoot();
    // Converts one attribute text and writes it to the member; nothing for an absent value.
    void InjectAttribute(const Engine::Reflect::Value& element, const Engine::Reflect::MemberInfo& member,
                         const Attributes::XmlAttributeAttribute& declaration, const std::string_view* value);

    const Engine::Reflect::Value& Root() const { return root; }

private:
    // A member with its declarations, in order, and what they say, worked out once per type.
    struct MemberDeclarations
    {
        const Engine::Reflect::MemberInfo* member = nullptr;
        std::vector<const Engine::Reflect::Annotation*> declarations;
        // The first declaration when it binds an attribute.
        const Attributes::XmlAttributeAttribute* attribute = nullptr;
        bool anyAttribute = false;
        const Attributes::XmlArrayAttribute* array = nullptr;
        // Declarations that bind child elements, in order.
        std::vector<const Attributes::XmlBaseAttribute*> elements;
        // Some collection declaration is not nullable: the list is made before any child is read.
        bool createList = false;
        // Writes the attribute's text straight into the field, when its type allows it.
        Engine::Reflect::TextSetter textSetter = nullptr;
        // Writes a child element's text straight into the field, for a text or number member.
        Engine::Reflect::TextSetter elementTextSetter = nullptr;
        // The any-attribute member is a std::vector<XmlAttribute> field, filled in place.
        bool attributeList = false;
        // A field that never reads as null (a list, text, a number): present without being read.
        bool alwaysPresent = false;
        // The member's declared type as first looked up (non-null wherever a text setter was found).
        const Engine::Reflect::TypeInfo* declared = nullptr;
        // Declared by the type itself rather than a base.
        bool own = false;
        // Where the field lies in an object of the type, once one has been seen.
        mutable std::ptrdiff_t offset = 0;
        mutable bool offsetKnown = false;
    };
    // The object being filled, as its own C++ type, and the field of a member in it without a cast when the
    // member is declared by that type.
    struct Target
    {
        // type: the registered type the object is filled as.
        Target(const Engine::Reflect::Value& element, const Engine::Reflect::TypeInfo* type);
        // An object known to be of its type's own C++ type, at self.
        Target(const Engine::Reflect::Value& element, void* self) : element(element), self(self), exact(true) {}
        void* FieldOf(const MemberDeclarations& md) const
        {
            if (Owns(md) && md.offsetKnown) [[likely]]
                return static_cast<char*>(self) + md.offset;
            return FindField(md);
        }
        // The same the first time, or for a member found through its accessors.
        void* FindField(const MemberDeclarations& md) const;
        // The member is declared by the object's own C++ type, which is the type's.
        bool Owns(const MemberDeclarations& md) const { return exact && md.own; }
        const Engine::Reflect::Value& element;
        void* self = nullptr;
        bool exact = false;
    };
    // What a type's elements map to, worked out once: child element names to the declarations that take
    // them (in declaration order), and the attribute names bound to members.
    struct TypePlan;
    // Looks names up as views, without a copy.
    struct NameHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    struct ChildCandidate
    {
        const MemberDeclarations* md;
        const Attributes::XmlBaseAttribute* decl;
        std::size_t index;
        // The type of the object such a child makes, when the member makes it in place (a new list item, or an
        // empty object member); null when it goes through the member's accessors.
        const Engine::Reflect::TypeInfo* emplaced = nullptr;
        // The plan of that type, found on first use.
        mutable const TypePlan* emplacedPlan = nullptr;
        // The member's array declaration, whether decl is it, that array's element name and the declaration's
        // type, kept here to be looked at without going through md and decl.
        const Attributes::XmlArrayAttribute* array = nullptr;
        bool wrapper = false;
        std::string_view arrayName;
        const Engine::Reflect::TypeInfo* declType = nullptr;
        // How an object filled without a value takes such a child (FillMade), unless it is a wrapper: as an item
        // or the wrapper of a list field of its own, as the text of a field of its own, as an object made in a
        // field of its own, or through the member as any other object does.
        enum class Route : std::uint8_t
        {
            Member,
            OwnList,
            OwnText,
            OwnObject,
        };
        Route route = Route::Member;
        Engine::Reflect::MemberInfo::Emplacer emplacer = nullptr;
    };
    struct TypePlan
    {
        // Up to this many child names are looked through in turn rather than hashed.
        static constexpr std::size_t ListedChildren = 8;
        const std::vector<MemberDeclarations>* declarations = nullptr;
        std::unordered_map<std::string, std::vector<ChildCandidate>, NameHash, std::equal_to<>> children;
        std::vector<std::pair<std::string, std::vector<ChildCandidate>>> childList;
        // Where the last child name was found in childList.
        mutable std::size_t lastChild = 0;
        // Child names by their length and first and last letters: one past their place in childList, none when no
        // name has that key, Shared when several have.
        static constexpr std::uint8_t Shared = 0xFF;
        std::array<std::uint8_t, 128> childKeys{};
        static std::size_t KeyOf(std::string_view name)
        {
            return (name.size() * 7 + static_cast<unsigned char>(name[0]) * 3U +
                    static_cast<unsigned char>(name.back())) &
                   127;
        }
        // The members bound to attributes, to any attribute, and the lists made before any child is read
        // (by their place among the declarations).
        std::vector<const MemberDeclarations*> attributes;
        // The same members' attribute names, side by side with them, and the child names in childList's order:
        // copies that are each followed by a word of zeros, to be compared with the reader's names a word at a time.
        std::vector<std::string_view> attributeNames;
        std::vector<std::string_view> childNames;
        // The same names with their first eight characters as one word (zeros past a shorter name's end) and their
        // candidates, so that a short name is told by one comparison.
        struct ChildSlot
        {
            std::uint64_t head = 0;
            std::size_t size = 0;
            const std::vector<ChildCandidate>* candidates = nullptr;
        };
        std::vector<ChildSlot> childSlots;
        std::unique_ptr<char[]> namesText;
        std::vector<const MemberDeclarations*> anyAttributes;
        // No two attribute members bind the same name: when as many of them found a value as the tag has
        // attributes, none is left for the any-attribute members.
        bool distinctAttributeNames = false;
        std::vector<std::size_t> createLists;
        // The same for an object of the type's own C++ type, without the list fields it always has and the members
        // whose type is no list (nothing is made for them before the children).
        std::vector<std::size_t> createListsExact;
        // Every attribute member is a field of the type's own with a text setter, every any-attribute member a
        // list field of its own, and no list is made before the children: an object made in place is filled
        // without a value standing for it (FillMade).
        bool direct = false;
        // The attribute members of a direct plan side by side with their names (attributeNames), as their setters
        // see them: a text field is written without the call through its setter.
        struct AttributeSlot
        {
            const MemberDeclarations* md;
            Engine::Reflect::TextSetter setter;
            bool text;
        };
        std::vector<AttributeSlot> attributeSlots;
    };
    const TypePlan& PlanOf(const Engine::Reflect::TypeInfo& type);
    struct ChildMatch
    {
        const ChildCandidate* candidate;
        const Engine::Reflect::TypeInfo* itemType;
        bool wrapper;
    };
    // Where the text of an element goes when it is written straight into a field.
    struct TextSink
    {
        Engine::Reflect::TextSetter setter;
        void* field;
        const Engine::Reflect::TypeInfo* declared;
    };
    // List members of the object being filled already known to be present, by their place among the type's
    // declarations: reading a list member copies the whole list, so it is looked at once per object, not once
    // per child. One per element, shared with the wrapper elements read into the same object.
    struct Presence
    {
        std::uint64_t bits = 0;
        std::vector<bool> more;
        bool Known(std::size_t i) const { return i < 64 ? (bits >> i) & 1U : i - 64 < more.size() && more[i - 64]; }
        void Mark(std::size_t i)
        {
            if (i < 64) {
                bits |= std::uint64_t{1} << i;
                return;
            }
            if (more.size() <= i - 64)
                more.resize(i - 63);
            more[i - 64] = true;
        }
    };

    // An object just made in place: where it is, and its type's plan.
    struct Made
    {
        void* self;
        const TypePlan* plan;
    };
    void ParseElement(Engine::Reflect::Value& element, std::string_view elementName,
                      const Engine::Reflect::TypeInfo* elementType, int depth, Presence* shared = nullptr,
                      const Made* made = nullptr, const TextSink* sink = nullptr);
    // Fills an object made in place whose plan is direct; a child that needs the object as a value gets one.
    void FillMade(void* self, const TypePlan& plan, const Engine::Reflect::TypeInfo& type, std::string_view elementName,
                  int depth, Presence* shared = nullptr);
    void InjectAttributes(const Target& target, const TypePlan& plan);
    // The same for a direct plan's object at self.
    void InjectOwnAttributes(const Target& direct, const TypePlan& plan);
    // found: how many attributes the attribute members took, or -1 when not counted.
    void InjectAnyAttributes(const Target& target, const TypePlan& plan, int found = -1);
    // Whether an attribute name read from the text is bound to a member of the plan.
    static bool IsMapped(const TypePlan& plan, std::string_view readName);
    // Any attribute into a member that is not a list field of XmlAttribute: a new list through its setter.
    void InjectAnyAttributeValues(const Engine::Reflect::Value& element, const MemberDeclarations& md,
                                  const TypePlan& plan);
    void InstantiateNotNullableProperties(const Target& target, const TypePlan& plan, Presence& presence);
    // The element being filled, as a child inside it sees it.
    struct Scope
    {
        Engine::Reflect::Value& element;
        const Target& target;
        const Engine::Reflect::TypeInfo* type;
        const TypePlan* plan;
        std::string_view name;
        // The child's depth.
        int depth;
        Presence& presence;
    };
    void InjectElement(const Scope& parent, std::string_view childName);
    // A child of an object filled without a value that needs one: a value standing for the object while the child
    // is read into it.
    void InjectAsValue(void* self, const TypePlan& plan, const Engine::Reflect::TypeInfo& type,
                       std::string_view elementName, int depth, Presence& presence, std::string_view childName);
    std::optional<ChildMatch> FindChildProperty(const TypePlan& plan, std::string_view childName,
                                                const std::string_view& parentName);
    void SkipElement(std::string_view childName);
    // Fills an object a member has just made in place.
    void InjectEmplaced(const ChildCandidate& candidate, void* made, std::string_view childName, int depth);
    static const Engine::Reflect::TypeInfo* EmplacedType(const MemberDeclarations& md,
                                                         const Attributes::XmlBaseAttribute* decl);
    const Engine::Reflect::TypeInfo* CreateProperty(const Engine::Reflect::Value& parent,
                                                    const Engine::Reflect::MemberInfo& member, Presence& presence,
                                                    std::size_t index, bool alwaysPresent);
    void CreateListProperty(const Engine::Reflect::Value& element, const MemberDeclarations& md, Presence& presence,
                            std::size_t index);
    const std::vector<MemberDeclarations>& GetCustomAttributes(const Engine::Reflect::TypeInfo& type);
    static std::vector<const Engine::Reflect::MemberInfo*>
    GetPropertiesAndMembers(const Engine::Reflect::TypeInfo& type);
    static Engine::Reflect::Value ChangeType(const std::string_view* value,
                                             const Engine::Reflect::TypeInfo& conversion);

    const Engine::Reflect::TypeInfo* rootType;
    Engine::Reflect::Value root;
    XmlReader* reader = nullptr;
    // The objects made in place are made in one arena per serializer; each holds it while it lives.
    Engine::ArenaRef arena;
    std::unordered_map<const Engine::Reflect::TypeInfo*, std::vector<MemberDeclarations>> MemberAttributes;
    std::unordered_map<const Engine::Reflect::TypeInfo*, TypePlan> plans;
    // The type asked about last, and its entries: one element asks several times in a row.
    const Engine::Reflect::TypeInfo* lastPlanType = nullptr;
    const TypePlan* lastPlan = nullptr;
    const Engine::Reflect::TypeInfo* lastMembersType = nullptr;
    const std::vector<MemberDeclarations>* lastMembers = nullptr;

    bool EnsurePresent(const Engine::Reflect::Value& holder, const Engine::Reflect::MemberInfo& member, bool onlyLists,
                       Presence& presence, std::size_t index, bool alwaysPresent = false);
};

} // namespace Corvane::Xml
