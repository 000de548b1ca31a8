#include "Cells.h"

namespace Script
{
std::atomic<juce::int64> liveCells { 0 };

namespace
{
// Values let go while another is being let go wait here, so that a list of a million cells
// is freed in a loop rather than a million nested destructor calls.
struct Graveyard
{
    std::vector<Value> values;
    std::vector<EnvironmentPtr> environments;
    bool draining = false;

    template <typename Take>
    void bury (Take take)
    {
        take (*this);
        if (draining)
            return;
        draining = true;
        while (! values.empty() || ! environments.empty())
        {
            if (! values.empty())
            {
                auto last = std::move (values.back());
                values.pop_back();
            }
            else
            {
                auto last = std::move (environments.back());
                environments.pop_back();
            }
        }
        draining = false;
    }
};

thread_local Graveyard graveyard;
} // namespace

Cell::~Cell()
{
    --liveCells;
    if (car == nullptr && cdr == nullptr && environment == nullptr)
        return;
    graveyard.bury ([this] (Graveyard& g) {
        if (car != nullptr)
            g.values.push_back (std::move (car));
        if (cdr != nullptr)
            g.values.push_back (std::move (cdr));
        if (environment != nullptr)
            g.environments.push_back (std::move (environment));
    });
}

Environment::~Environment()
{
    liveCells -= 1 + counted;
    graveyard.bury ([this] (Graveyard& g) {
        for (auto& binding : bindings)
            g.values.push_back (std::move (binding.second));
        for (auto& binding : globals)
            g.values.push_back (std::move (binding.second));
        if (parent != nullptr)
            g.environments.push_back (std::move (parent));
    });
}

Value* Environment::find (const Cell* symbol)
{
    for (auto* frame = this; frame != nullptr; frame = frame->parent.get())
    {
        if (frame->isGlobal)
        {
            if (auto found = frame->globals.find (symbol); found != frame->globals.end())
                return &found->second;
            continue;
        }
        for (auto& binding : frame->bindings)
            if (binding.first == symbol)
                return &binding.second;
    }
    return nullptr;
}

void Environment::define (const Cell* symbol, Value value)
{
    if (isGlobal)
    {
        auto [where, added] = globals.insert_or_assign (symbol, std::move (value));
        counted += added ? 1 : 0;
        liveCells += added ? 1 : 0;
        return;
    }
    for (auto& binding : bindings)
        if (binding.first == symbol)
            return (void) (binding.second = std::move (value));
    bindings.emplace_back (symbol, std::move (value));
    ++counted;
    ++liveCells;
}

Value Interpreter::State::intern (const std::string& name)
{
    auto& symbol = symbols[name];
    if (symbol == nullptr)
    {
        auto cell = std::make_shared<Cell> (Kind::symbol);
        cell->text = name;
        symbol = cell;
    }
    return symbol;
}

bool listElements (const Value& list, std::vector<Value>& out)
{
    auto at = list;
    for (; at->kind == Kind::pair; at = at->cdr)
        out.push_back (at->car);
    return at->kind == Kind::empty;
}

namespace
{
class Evaluator
{
public:
    Evaluator (Interpreter& i, Interpreter::State& s) : interpreter (i), state (s) {}

    Value eval (Value expression, EnvironmentPtr env, int depth)
    {
        if (depth > state.limits.evaluationDepth)
            return fail ("depth limit (" + juce::String (state.limits.evaluationDepth) + " calls waiting) reached");

        for (;;)
        {
            if (++state.steps > state.limits.steps)
                return fail ("step limit (" + juce::String (state.limits.steps) + " steps) reached");
            if (state.cellsExhausted())
                return fail ("cell limit (" + juce::String (state.limits.cells) + " values) reached");

            if (expression->kind == Kind::symbol)
            {
                if (auto* bound = env->find (expression.get()))
                    return *bound;
                return fail ("unbound symbol: " + name (expression));
            }
            if (expression->kind != Kind::pair)
                return expression; // integers, strings, booleans and () stand for themselves

            std::vector<Value> form;
            if (! listElements (expression, form))
                return fail ("not a proper list: " + interpreter.describe (expression));
            const auto* head = form[0].get();

            if (head == state.quote)
                return form.size() == 2 ? form[1] : fail ("quote takes one expression");

            if (head == state.ifForm)
            {
                if (form.size() != 3 && form.size() != 4)
                    return fail ("if takes a test, a then and an optional else");
                const auto test = eval (form[1], env, depth + 1);
                if (test == nullptr)
                    return {};
                const bool chosen = isTrue (test);
                if (! chosen && form.size() == 3)
                    return state.nothing;
                expression = chosen ? form[2] : form[3];
                continue;
            }

            if (head == state.define)
                return define (form, env, depth);

            if (head == state.set)
            {
                if (form.size() != 3 || form[1]->kind != Kind::symbol)
                    return fail ("set! takes a symbol and an expression");
                auto* bound = env->find (form[1].get());
                if (bound == nullptr)
                    return fail ("set! of an unbound symbol: " + name (form[1]));
                auto value = eval (form[2], env, depth + 1);
                if (value == nullptr)
                    return {};
                *env->find (form[1].get()) = std::move (value); // found again: the evaluation may have defined
                return state.nothing;
            }

            if (head == state.lambda)
            {
                if (form.size() < 3)
                    return fail ("lambda takes parameters and a body");
                return closure (form[1], expression->cdr->cdr, env, "lambda");
            }

            if (head == state.begin)
            {
                if (form.size() == 1)
                    return state.nothing;
                if (! evalAllButLast (form, 1, env, depth))
                    return {};
                expression = form.back();
                continue;
            }

            if (head == state.let)
            {
                std::vector<Value> bindings;
                if (form.size() < 3 || ! listElements (form[1], bindings))
                    return fail ("let takes ((symbol expression) ...) and a body");
                auto frame = std::make_shared<Environment> (env);
                for (const auto& binding : bindings)
                {
                    std::vector<Value> pair;
                    if (! listElements (binding, pair) || pair.size() != 2 || pair[0]->kind != Kind::symbol)
                        return fail ("let takes ((symbol expression) ...) and a body");
                    auto value = eval (pair[1], env, depth + 1);
                    if (value == nullptr)
                        return {};
                    frame->define (pair[0].get(), std::move (value));
                }
                env = frame;
                if (! evalAllButLast (form, 2, env, depth))
                    return {};
                expression = form.back();
                continue;
            }

            // A call: the operator and the arguments, then the body in place of this one.
            const auto function = eval (form[0], env, depth + 1);
            if (function == nullptr)
                return {};
            std::vector<Value> arguments;
            arguments.reserve (form.size() - 1);
            for (size_t i = 1; i < form.size(); ++i)
            {
                auto value = eval (form[i], env, depth + 1);
                if (value == nullptr)
                    return {};
                arguments.push_back (std::move (value));
            }

            if (function->kind == Kind::builtin)
                return callBuiltin (*function->builtin, arguments);
            if (function->kind != Kind::closure)
                return fail ("not a function: " + interpreter.describe (function));

            auto frame = bindParameters (*function, arguments);
            if (frame == nullptr)
                return {};
            std::vector<Value> body;
            listElements (function->cdr, body);
            env = frame;
            body.insert (body.begin(), Value()); // evalAllButLast skips the form's head
            if (! evalAllButLast (body, 1, env, depth))
                return {};
            expression = body.back();
        }
    }

private:
    Interpreter& interpreter;
    Interpreter::State& state;

    Value fail (const juce::String& message) { return interpreter.fail (message); }
    static juce::String name (const Value& symbol) { return juce::String::fromUTF8 (symbol->text.c_str()); }

    bool evalAllButLast (const std::vector<Value>& forms, size_t from, const EnvironmentPtr& env, int depth)
    {
        for (size_t i = from; i + 1 < forms.size(); ++i)
            if (eval (forms[i], env, depth + 1) == nullptr)
                return false;
        return true;
    }

    Value define (const std::vector<Value>& form, const EnvironmentPtr& env, int depth)
    {
        if (form.size() >= 3 && form[1]->kind == Kind::pair)
        {
            // (define (name parameters...) body...)
            const auto& target = form[1]->car;
            if (target->kind != Kind::symbol)
                return fail ("define takes a symbol, or (name parameters...) and a body");
            auto function = closure (form[1]->cdr, std::next (form.begin(), 2), form.end(), env, target->text);
            if (function == nullptr)
                return {};
            env->define (target.get(), std::move (function));
            return state.nothing;
        }
        if (form.size() != 3 || form[1]->kind != Kind::symbol)
            return fail ("define takes a symbol and an expression");
        if (isSpecialForm (form[1].get()))
            return fail ("cannot define " + name (form[1]) + ": it is a special form");
        auto value = eval (form[2], env, depth + 1);
        if (value == nullptr)
            return {};
        env->define (form[1].get(), std::move (value));
        return state.nothing;
    }

    bool isSpecialForm (const Cell* symbol) const
    {
        for (const auto* special :
             { state.quote, state.define, state.lambda, state.ifForm, state.begin, state.let, state.set })
            if (symbol == special)
                return true;
        return false;
    }

    Value closure (const Value& parameters, std::vector<Value>::const_iterator bodyFrom,
                   std::vector<Value>::const_iterator bodyTo, const EnvironmentPtr& env,
                   const std::string& functionName)
    {
        Value body = state.empty;
        for (auto i = bodyTo; i != bodyFrom;)
        {
            --i;
            auto cell = std::make_shared<Cell> (Kind::pair);
            cell->car = *i;
            cell->cdr = std::move (body);
            body = std::move (cell);
        }
        return closure (parameters, body, env, functionName);
    }

    Value closure (const Value& parameters, const Value& body, const EnvironmentPtr& env,
                   const std::string& functionName)
    {
        // Parameters: a proper list of symbols, a dotted one (the last takes the rest), or one
        // symbol taking all the arguments.
        auto at = parameters;
        for (; at->kind == Kind::pair; at = at->cdr)
            if (at->car->kind != Kind::symbol)
                return fail ("a parameter is not a symbol: " + interpreter.describe (at->car));
        if (at->kind != Kind::empty && at->kind != Kind::symbol)
            return fail ("a parameter is not a symbol: " + interpreter.describe (at));
        if (body->kind != Kind::pair)
            return fail ("a function needs a body");

        auto cell = std::make_shared<Cell> (Kind::closure);
        cell->car = parameters;
        cell->cdr = body;
        cell->environment = env;
        cell->text = functionName;
        return cell;
    }

    EnvironmentPtr bindParameters (const Cell& function, const std::vector<Value>& arguments)
    {
        auto frame = std::make_shared<Environment> (function.environment);
        size_t used = 0;
        auto at = function.car;
        for (; at->kind == Kind::pair; at = at->cdr)
        {
            if (used == arguments.size())
                return wrongCount (function, arguments.size());
            frame->define (at->car.get(), arguments[used++]);
        }
        if (at->kind == Kind::symbol)
            frame->define (at.get(), interpreter.list ({ arguments.begin() + (std::ptrdiff_t) used, arguments.end() }));
        else if (used != arguments.size())
            return wrongCount (function, arguments.size());
        return frame;
    }

    EnvironmentPtr wrongCount (const Cell& function, size_t given)
    {
        fail (juce::String::fromUTF8 (function.text.c_str()) + ": wrong number of arguments ("
              + juce::String ((int) given) + ")");
        return nullptr;
    }

    Value callBuiltin (const BuiltinEntry& entry, const std::vector<Value>& arguments)
    {
        const int count = (int) arguments.size();
        if (count < entry.minArguments || (entry.maxArguments >= 0 && count > entry.maxArguments))
            return fail (juce::String::fromUTF8 (entry.name.c_str()) + ": wrong number of arguments ("
                         + juce::String (count) + ")");
        return entry.function (interpreter, arguments);
    }
};
} // namespace

Interpreter::Interpreter (Limits limits) : state (std::make_unique<State> (limits))
{
    auto& s = *state;
    s.empty = std::make_shared<Cell> (Kind::empty);
    s.nothing = std::make_shared<Cell> (Kind::unspecified);
    auto t = std::make_shared<Cell> (Kind::boolean);
    t->number = 1;
    s.truth = t;
    s.falsehood = std::make_shared<Cell> (Kind::boolean);
    s.global = std::make_shared<Environment> (nullptr);
    s.global->isGlobal = true;
    s.quote = s.intern ("quote").get();
    s.define = s.intern ("define").get();
    s.lambda = s.intern ("lambda").get();
    s.ifForm = s.intern ("if").get();
    s.begin = s.intern ("begin").get();
    s.let = s.intern ("let").get();
    s.set = s.intern ("set!").get();
    defineCoreBuiltins (*this);
}

Interpreter::~Interpreter()
{
    // Closures defined globally hold the global frame: break the circle.
    auto& global = *state->global;
    liveCells -= global.counted;
    global.counted = 0;
    auto globals = std::move (global.globals);
    global.globals.clear();
}

juce::Result Interpreter::run (const juce::String& source, const std::function<void (const juce::String&)>& onValue)
{
    auto& s = *state;
    s.error.clear();
    s.steps = 0;
    s.outputBytes = 0;
    s.cellsAtStart = liveCells.load();

    const std::string text (source.toRawUTF8());
    if ((juce::int64) text.size() > s.limits.sourceBytes)
        return juce::Result::fail ("source limit (" + juce::String (s.limits.sourceBytes) + " bytes) reached");

    std::vector<Value> expressions;
    std::vector<Position> positions;
    juce::String error;
    if (! readAll (s, text, expressions, positions, error))
        return juce::Result::fail (error);

    for (size_t i = 0; i < expressions.size(); ++i)
    {
        const auto value = Evaluator (*this, s).eval (expressions[i], s.global, 0);
        if (value == nullptr)
            return juce::Result::fail ("in the expression at " + positions[i].describe() + ": " + s.error);
        juce::String printed;
        if (onValue && ! isUnspecified (value) && (! print (value, printed) || ! emitValue (printed, onValue)))
            return juce::Result::fail ("in the expression at " + positions[i].describe() + ": " + s.error);
    }
    return juce::Result::ok();
}

bool Interpreter::emitValue (const juce::String& printed, const std::function<void (const juce::String&)>& onValue)
{
    auto& s = *state;
    s.outputBytes += (juce::int64) printed.getNumBytesAsUTF8() + 1;
    if (s.outputBytes > s.limits.outputBytes)
        return fail ("output limit (" + juce::String (s.limits.outputBytes) + " bytes) reached"), false;
    onValue (printed);
    return true;
}

Value Interpreter::fail (const juce::String& message)
{
    if (state->error.isEmpty())
        state->error = message;
    return nullptr;
}

void Interpreter::defineBuiltin (const juce::String& name, int minArguments, int maxArguments, Builtin function)
{
    auto entry = std::make_unique<BuiltinEntry>();
    entry->name = name.toStdString();
    entry->minArguments = minArguments;
    entry->maxArguments = maxArguments;
    entry->function = std::move (function);
    auto cell = std::make_shared<Cell> (Kind::builtin);
    cell->builtin = entry.get();
    cell->text = entry->name;
    state->builtins.push_back (std::move (entry));
    state->global->define (state->intern (name.toStdString()).get(), cell);
}
} // namespace Script
