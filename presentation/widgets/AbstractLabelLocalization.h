/*
 * Keeps one text component in step with a locale key, the current language and the values last
 * passed in. A refresh stores its values, wraps them in a TextSource, binds the label through
 * TrySearchLabels if that has not happened yet, and has Show write the text. Start subscribes to
 * LanguageChanged, and each change then runs OnLocalizationChanged, which sets text and font and
 * replays the stored values. Derived classes supply the access to the text component.
 */
#pragma once
// The label behaviour over a text component type T.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/ui/Font.h"
#include "presentation/widgets/LabelLocalization.h"
#include "presentation/widgets/LocalizationFonts.h"

namespace Corvane::Localization {

template <typename T> class AbstractLabelLocalization : public LabelLocalization
{
public:
    // Filled when the label is bound; localeKey is a copy, so changing localizationId afterwards
    // does not alter what a bound label shows.
    struct LabelInfo
    {
        Engine::Ref<T> label;
        std::string localeKey;
        std::optional<std::string> fontId;
    };
    using TextSource = std::function<std::string(const std::string& id)>;

    bool refreshOnInit = true;

    void Refresh() override { PublicRefresh(PlainSource()); }
    void Refresh(const std::string& value) override { Refresh(std::vector<std::string>{value}); }
    void Refresh(const std::vector<std::string>& values) override
    {
        _lastReplaceParams = values;
        PublicRefresh(ParamsSource());
    }
    void RefreshTemplate(const LabelValues& values) override
    {
        _lastReplaceDictionary = values;
        PublicRefresh(DictionarySource());
    }
    void Refresh(const LabelValues& values) override
    {
        if (ReplaceKeys.empty()) {
            Refresh();
            return;
        }
        // Follows ReplaceKeys, not the dictionary's own order: keys {b, a} with a=1 and b=2 give
        // {2, 1}. A missing name still takes its slot, as [!!!b!!!], so the values after it keep
        // their index.
        std::vector<std::string> ordered;
        for (const std::string& key : ReplaceKeys) {
            auto it = values.find(key);
            if (it != values.end()) {
                ordered.push_back(it->second);
            } else {
                Engine::Debug::LogError(Engine::Format("Missing replace paramater: {0}", key));
                ordered.push_back(Engine::Format("[!!!{0}!!!]", key));
            }
        }
        Refresh(ordered);
    }

    // Shows the remembered values (dictionary first, then array, else the plain text).
    void ForceRefresh(bool onlyDynamic)
    {
        TextSource source = _lastReplaceDictionary ? DictionarySource()
                            : _lastReplaceParams   ? ParamsSource()
                                                   : PlainSource();
        // A first binding shows the plain text and sets the font; the Show below then puts the
        // remembered values over it.
        TrySearchLabels();
        Show(source, !onlyDynamic);
    }

    bool bound() const { return _label.has_value(); }
    const std::optional<std::string>& fontId() const
    {
        // Gives the returned reference something lasting to refer to while no label is bound.
        static const std::optional<std::string> none;
        return _label ? _label->fontId : none;
    }

    void Start() override
    {
        // For an unbound label the argument is true, since binding sets the font by itself; a
        // label already bound by an earlier refresh gets its font set here.
        if (refreshOnInit)
            ForceRefresh(!_label.has_value());
        if (localizationId == DEFAULT_ID) {
            Engine::SceneObject* parent = gameObject().parent();
            Engine::Debug::LogWarning(Engine::Format("Missing TID - SceneObject: {0} - Parent: {1}",
                                                     gameObject().name(),
                                                     parent ? parent->name() : std::string("null")));
        }
        if (LocalizationManager::IsAvailable())
            if (LocalizationManager* manager = LocalizationManager::Instance()) {
                // The handler holds a reference it can test, not a bare this, so a call after the
                // component is gone does nothing.
                Engine::Ref<AbstractLabelLocalization> self(this);
                manager_ = manager;
                token_ = manager->LanguageChanged.Add([self](LocalizationManager*, const LanguageChangedEventArgs&) {
                    if (self)
                        self->OnLocalizationChanged();
                });
            }
    }

    void OnDestroy() override
    {
        _lastReplaceParams.reset();
        _lastReplaceDictionary.reset();
        // manager_ is empty if Start never subscribed, and then there is nothing to remove.
        if (LocalizationManager* manager = manager_.get())
            manager->LanguageChanged.Remove(token_);
    }

protected:
    virtual void SetLabelText(T& label, const std::string& text) = 0;
    virtual void SetLabelFont(T& label, const std::shared_ptr<Engine::UI::Font>& font) = 0;
    virtual bool IsDynamicText(T& label) = 0;
    // The font id of the component's authored font, or none; may throw (the fonts configuration).
    virtual std::optional<std::string> GetDefaultFontId(T& label) = 0;
    virtual T* SearchLabels() { return gameObject().template GetComponent<T>(); }

    virtual void TrySearchLabels()
    {
        if (_label)
            return;
        T* component = SearchLabels();
        if (!component)
            return;
        // The id must be read before the Show below, which may replace the authored font it is
        // looked up from. If the lookup throws, the label is bound all the same, without a font
        // id.
        std::optional<std::string> id;
        if (LocalizationFonts::DynamicFontsEnabled()) {
            try {
                id = GetDefaultFontId(*component);
            } catch (const std::exception& e) {
                // The label keeps its font.
                Engine::Debug::LogError(Engine::Format("Label {0} keeps its font: {1}", gameObject().name(), e.what()));
            }
        }
        _label = LabelInfo{Engine::Ref<T>(component), localizationId, id};
        Show(PlainSource(), true);
    }

    void OnLocalizationChanged()
    {
        // Either branch sets text and font for the new language once a component is found;
        // ForceRefresh(true) then rewrites only the text, with the remembered values.
        if (_label)
            Show(PlainSource(), true);
        else
            TrySearchLabels();
        ForceRefresh(true);
    }

    static LocalizationManager* Manager()
    {
        return LocalizationManager::IsAvailable() ? LocalizationManager::Instance() : nullptr;
    }
    // Changes ASCII letters only, so the bytes of other UTF-8 characters stay intact; tid_ok
    // becomes TID_OK.
    static std::string Upper(std::string s)
    {
        for (char& c : s)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return s;
    }

    std::optional<LabelInfo> _label;
    std::optional<std::vector<std::string>> _lastReplaceParams;
    std::optional<LabelValues> _lastReplaceDictionary;

private:
    TextSource PlainSource() const
    {
        // The manager is looked up when the text is asked for, not when the source is made;
        // without one the upper-cased id is shown.
        return [](const std::string& id) {
            LocalizationManager* m = Manager();
            return m ? m->GetText(id, LocalizationManager::ReplaceIterationLimit) : Upper(id);
        };
    }
    TextSource DictionarySource() const
    {
        LabelValues values = _lastReplaceDictionary.value_or(LabelValues{});
        return [values](const std::string& id) {
            LocalizationManager* m = Manager();
            return m ? m->GetText(id, values, LocalizationManager::ReplaceIterationLimit) : Upper(id);
        };
    }
    TextSource ParamsSource() const
    {
        std::vector<std::string> values = _lastReplaceParams.value_or(std::vector<std::string>{});
        return [values](const std::string& id) {
            LocalizationManager* m = Manager();
            // Without a manager the values still go into the upper-cased id, whereas
            // DictionarySource then shows the bare id.
            return m ? m->GetText(id, values) : LocalizationManager::ReplaceIndexedValues(Upper(id), values);
        };
    }

    // A label found only now got its text and font while being bound.
    void PublicRefresh(const TextSource& source)
    {
        TrySearchLabels();
        Show(source, false);
    }

    void Show(const TextSource& source, bool setFont)
    {
        if (!_label)
            return;
        // The component may be gone while _label stays set; it is not searched for again.
        T* label = _label->label.get();
        if (!label)
            return;
        if (!IgnoreLocalization)
            SetLabelText(*label, source(_label->localeKey));
        // IgnoreLocalization does not matter here, so such a label still changes font. The text is
        // already written, and a font failure does not undo it.
        if (setFont && LocalizationFonts::DynamicFontsEnabled()) {
            if (!_label->fontId) {
                Engine::Debug::LogWarning(
                    Engine::Format("Label {0} has no font id; it keeps its font", gameObject().name()));
                return;
            }
            try {
                SetLabelFont(*label, LocalizationFonts::GetFont(_label->fontId));
            } catch (const std::exception& e) {
                Engine::Debug::LogError(Engine::Format("Label {0} keeps its font: {1}", gameObject().name(), e.what()));
            }
        }
    }

    Engine::Ref<LocalizationManager> manager_;
    Engine::EventToken token_ = 0;
};

} // namespace Corvane::Localization
