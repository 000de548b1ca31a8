/*
 * Runs source text as Lisp-style expressions under limits on source size, steps, memory, output
 * and nesting. Interpreter::run reads the text, then passes the expressions in order to an
 * Evaluator, which recurses for parts whose value it must wait for and loops for the part that
 * comes last. Variables live in frames chained by parent, and a closure holds the frame it was
 * made in. Failure travels as a nullptr Value: the first message stays in the state's error, and
 * the evals that unwind add where it happened. Cells and frames report their bytes to a shared
 * budget, so the state must outlive them.
 */
#include "Cells.h"
#include <algorithm>
#include "base/Utf8.h"

namespace Script
{
namespace
{
// Values let go while another is being let go wait here, so that a list of a million cells
// is freed in a loop rather than a million nested destructor calls.
struct Graveyard
{
    std::vector<Value> values;
    std::vector<EnvironmentPtr> environments;
    // True while the outermost bury is looping. Destructors that run meanwhile add their contents
    // to the vectors and return, which keeps the call stack flat.
    bool draining = false;

    // The callback moves references out of a dying object into the vectors. For the list (1 2 3),
    // the first cell's destructor queues 1 and the second cell; the loop drops the second cell,
    // whose own bury queues 2 and the third, and so on at constant stack depth.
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
                // Moved to a local before pop_back, so that the destructor runs at the end of the
                // block, when the vector is whole again. That destructor may push to this same
                // vector.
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

// One per thread, so cells let go on different threads never share a queue or its draining flag.
thread_local Graveyard graveyard;
} // namespace

Cell::~Cell()
{
    budget.remove (size());
    // Cells that refer to nothing, such as integers, have no chain to unwind and skip the
    // graveyard.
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

// Gives back the fixed cost of the frame and the cost that define added for each binding. A frame
// already emptied by ~Interpreter has no bindings left here, so theirs are not given back twice.
Environment::~Environment()
{
    budget.remove (frameBytes() + (juce::int64) bindings.size() * bindingBytes);
    graveyard.bury ([this] (Graveyard& g) {
        for (auto& binding : bindings)
            g.values.push_back (std::move (binding.second));
        if (parent != nullptr)
            g.environments.push_back (std::move (parent));
    });
}

// Symbols are compared by address, which works because intern keeps one cell for each name. The
// pointer returned leads into the bindings vector, so a later define in this frame may invalidate
// it.
Value* Environment::findHere (const Cell* symbol)
{
    // The index is either empty or covers every binding of the frame, so a miss in it is final.
    if (! index.empty())
    {
        const auto found = index.find (symbol);
        return found != index.end() ? &bindings[found->second].second : nullptr;
    }
    for (auto& binding : bindings)
        if (binding.first == symbol)
            return &binding.second;
    return nullptr;
}

// Searches from this frame outwards and counts the frames passed: 0 when the symbol is bound here,
// 2 when it is bound in the parent's parent, the length of the whole chain when it is not bound at
// all. lookUp charges steps by that count.
Value* Environment::find (const Cell* symbol, juce::int64& outerFrames)
{
    outerFrames = 0;
    for (auto* frame = this; frame != nullptr; frame = frame->parent.get(), ++outerFrames)
        if (auto* bound = frame->findHere (symbol))
            return bound;
    return nullptr;
}

void Environment::reserve (size_t count)
{
    bindings.reserve (count);
    if (count >= indexedFrom)
        index.reserve (count);
}

void Environment::define (const Cell* symbol, Value value)
{
    // Binding a symbol again replaces its value in the same slot, so the size of the frame and its
    // charge to the budget stay as they are.
    if (auto* bound = findHere (symbol))
        return (void) (*bound = std::move (value));
    // Small frames are scanned; the binding that brings the frame to indexedFrom first indexes
    // those before it. Were indexedFrom 8, the eighth define would enter slots 0 to 6 here and its
    // own slot 7 below.
    if (bindings.size() + 1 == indexedFrom)
        for (size_t i = 0; i < bindings.size(); ++i)
            index.emplace (bindings[i].first, i);
    if (bindings.size() + 1 >= indexedFrom)
        index.emplace (symbol, bindings.size());
    bindings.emplace_back (symbol, std::move (value));
    budget.add (bindingBytes);
}

Value Interpreter::State::intern (const std::string& name)
{
    // The reference is to the table's own entry, so filling it in stores the new symbol. The
    // table's hold on the cell is what lets other code keep raw symbol pointers.
    auto& symbol = symbols[name];
    if (symbol == nullptr)
        symbol = std::make_shared<Cell> (memory, Kind::symbol, name);
    return symbol;
}

// Counts from what was held when the run began, so definitions left by earlier runs are not
// charged to this one. The amount about to be taken counts towards the limit but not the peak:
// with 900 held, 200 to come and a limit of 1000, the answer is true and the peak is at least 900.
bool Interpreter::State::outOfMemory (juce::int64 about)
{
    const auto held = memory.held() - bytesAtStart;
    peakBytes = std::max (peakBytes, held);
    return held + about > limits.memoryBytes;
}

juce::String Interpreter::State::stepLimitReached() const
{
    return "step limit (" + juce::String (limits.steps) + " steps) reached";
}

juce::String Interpreter::State::memoryLimitReached() const
{
    return "memory limit (" + juce::String (limits.memoryBytes) + " bytes) reached";
}

juce::String Interpreter::State::outputLimitReached() const
{
    return "output limit (" + juce::String (limits.outputBytes) + " bytes) reached";
}

// Appends to out without clearing it, which the evaluator uses to put a placeholder before a body.
// A dotted list such as (a b . c) adds a and b and returns false; the empty list adds nothing and
// returns true.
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

    // Wraps evalLoop so that every way out passes one place. A failure is noted before within is
    // restored, because the note names the function that was running when it happened.
    Value eval (Value expression, EnvironmentPtr env, int depth)
    {
        const auto outer = within;
        Activation activation;
        auto value = evalLoop (std::move (expression), std::move (env), depth, activation);
        if (value == nullptr)
            noteFailure (activation, outer);
        within = outer;
        return value;
    }

private:
    // What one eval went through: the expression it was at, and the first call into a
    // function it made (tail calls after it run in the same eval).
    struct Activation
    {
        Value current, call, function;
    };

    // Evaluates by replacing expression and env and going round again wherever the value of a part
    // is the value of the whole: a chosen branch, the last part of a begin or let, a function's
    // body. A loop written as a tail call therefore does not deepen the stack, and the step limit
    // is what ends it. Other parts go through eval at depth + 1.
    Value evalLoop (Value expression, EnvironmentPtr env, int depth, Activation& activation)
    {
        // With a limit of 100, depth 100 still runs and 101 fails. The activation is still empty
        // at this point, so the failure gets its place from the eval that was waiting.
        if (depth > state.limits.evaluationDepth)
            return fail ("depth limit (" + juce::String (state.limits.evaluationDepth) + " calls waiting) reached");

        for (;;)
        {
            activation.current = expression;
            if (! state.spend (1))
                return fail (state.stepLimitReached());
            if (state.outOfMemory())
                return fail (state.memoryLimitReached());

            if (expression->kind == Kind::symbol)
            {
                auto* bound = lookUp (env, expression);
                return bound != nullptr ? *bound : nullptr;
            }
            if (expression->kind != Kind::pair)
                return expression; // integers, strings, booleans and () stand for themselves

            std::vector<Value> form;
            // The expression is a pair, so form has at least one element and form[0] exists even
            // when the list is dotted.
            const bool proper = listElements (expression, form);
            const HeldBytes formHeld (state.memory, form);
            // Special forms are recognised by the address of the head symbol before any lookup, so
            // a variable bound to the same symbol does not change what the form does.
            const auto* head = form[0].get();
            // A call evaluates each part, a step each; these forms hold parts they do not.
            if ((head == state.quote || head == state.lambda || head == state.define || ! proper) && ! spendOn (form))
                return {};
            if (! proper)
                return fail ("not a proper list: " + interpreter.describe (expression));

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
                // A false test without an else gives the unspecified value; form[3] does not exist
                // in that case.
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
                juce::int64 outerFrames = 0;
                // Checked before the value is evaluated, so a set! of an unbound symbol fails
                // without running its expression. The pointer is not kept, because a define during
                // the evaluation can move the bindings or add a nearer one.
                if (env->find (form[1].get(), outerFrames) == nullptr)
                    return fail ("set! of an unbound symbol: " + name (form[1]));
                auto value = eval (form[2], env, depth + 1);
                if (value == nullptr)
                    return {};
                auto* bound = lookUp (env, form[1]); // again: the evaluation may have defined
                // The symbol was bound above, but the second lookup is charged too and can reach
                // the step limit. lookUp has then already recorded the failure.
                if (bound == nullptr)
                    return {};
                *bound = std::move (value);
                return state.nothing;
            }

            if (head == state.lambda)
            {
                if (form.size() < 3)
                    return fail ("lambda takes parameters and a body");
                // The body is the tail of the source list itself, shared and not copied. The size
                // check above guarantees both cdr steps and a body that is not empty. The symbol
                // lambda serves as the function's name in messages.
                return closure (form[1], expression->cdr->cdr, env, state.lambda);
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
                const bool bindingsProper = form.size() >= 3 && listElements (form[1], bindings);
                const HeldBytes bindingsHeld (state.memory, bindings); // each binding is evaluated: a step each
                if (! bindingsProper)
                    return fail ("let takes ((symbol expression) ...) and a body");
                auto frame = std::make_shared<Environment> (state.memory, env);
                frame->reserve (bindings.size());
                // Values are evaluated in env, not in the new frame, so bindings do not see one
                // another: in (let ((x 1) (y x)) y), the x given to y is the outer one. If a
                // symbol is repeated, the last value stays.
                for (const auto& binding : bindings)
                {
                    // (symbol expression)
                    if (binding->kind != Kind::pair || binding->car->kind != Kind::symbol
                        || binding->cdr->kind != Kind::pair || binding->cdr->cdr->kind != Kind::empty)
                        return fail ("let takes ((symbol expression) ...) and a body");
                    auto value = eval (binding->cdr->car, env, depth + 1);
                    if (value == nullptr)
                        return {};
                    frame->define (binding->car.get(), std::move (value));
                }
                // The new frame takes over only when all its values are ready; from here on the
                // body sees it.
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
            const HeldBytes argumentsHeld (state.memory, arguments);
            for (size_t i = 1; i < form.size(); ++i)
            {
                auto value = eval (form[i], env, depth + 1);
                if (value == nullptr)
                    return {};
                arguments.push_back (std::move (value));
            }

            // A builtin runs without a frame and leaves within alone, so a failure in it is placed
            // at the call, inside the function that made the call.
            if (function->kind == Kind::builtin)
                return callBuiltin (*function->builtin, arguments);
            if (function->kind != Kind::closure)
                return fail ("not a function: " + interpreter.describe (function));

            auto frame = bindParameters (*function, arguments);
            if (frame == nullptr)
                return {};
            // Only the first call is kept, since it is the one the outer expression waits on. If f
            // ends by calling g, this eval goes on to run g's body but is still reported as the
            // call of f.
            if (activation.call == nullptr)
                activation.call = expression, activation.function = function;
            within = function;
            std::vector<Value> body;
            body.push_back (Value()); // evalAllButLast skips the form's head
            // The result can be ignored: closures take their body from a proper form or from
            // makeList, and closure refuses an empty one. So body.back() is a real expression, not
            // the placeholder.
            listElements (function->cdr, body);
            const HeldBytes bodyHeld (state.memory, body); // each part is evaluated: a step each
            env = frame;
            if (! evalAllButLast (body, 1, env, depth))
                return {};
            expression = body.back();
        }
    }

    Interpreter& interpreter;
    Interpreter::State& state;
    Value within; // the function whose body is evaluated; nullptr at the top level

    juce::String functionName (const Value& function) const
    {
        return function == nullptr ? juce::String() : function->name != nullptr ? name (function->name) : "a lambda";
    }

    // The innermost list that failed is named once; each call that waited on it after.
    void noteFailure (const Activation& activation, const Value& outer)
    {
        auto& failure = state.failure;
        const auto placeOf = [this] (const Value& list) {
            // Positions are found by the address of the list cell. A list with no entry, such as
            // one built while running, gets a default Position.
            const auto found = state.listPositions.find (list.get());
            return found != state.listPositions.end() ? found->second : Position();
        };
        // A failing symbol is not a list and leaves the place open for the eval around it. For an
        // unbound x in (+ x 1), the eval of x places nothing and the eval of the whole list does.
        if (! failure.placed && activation.current != nullptr && activation.current->kind == Kind::pair)
            failure = { true, placeOf (activation.current), functionName (within), {}, 0 };
        if (! failure.placed || activation.call == nullptr)
            return;
        // Runs as the evals unwind, so the innermost calls come first. Beyond waitingCallsShown
        // they are only counted, which bounds the message after a deep recursion.
        if (failure.waiting.size() < Interpreter::State::waitingCallsShown)
            failure.waiting.add (functionName (activation.function) + " called at "
                                 + placeOf (activation.call).describe()
                                 + (outer != nullptr ? ", in " + functionName (outer) : juce::String()));
        else
            ++failure.moreWaiting;
    }

    Value fail (const juce::String& message) { return interpreter.fail (message); }
    static juce::String name (const Cell* symbol) { return juce::String::fromUTF8 (symbol->text.c_str()); }
    static juce::String name (const Value& symbol) { return name (symbol.get()); }

    // Frames nest as deep as the source's lambdas: past the few of most lookups, each frame
    // passed on the way out is a step.
    Value* lookUp (const EnvironmentPtr& env, const Value& symbol)
    {
        constexpr juce::int64 framesInAStep = 4;
        juce::int64 outerFrames = 0;
        auto* bound = env->find (symbol.get(), outerFrames);
        // A symbol found up to 4 frames out costs nothing more; one found 10 frames out costs 6
        // further steps. A failed search pays for the whole chain.
        if (! state.spend (std::max<juce::int64> (0, outerFrames - framesInAStep)))
            return fail (state.stepLimitReached()), nullptr;
        return bound != nullptr ? bound : (fail ("unbound symbol: " + name (symbol)), nullptr);
    }

    // A list the evaluator walks costs a step an element, and holds memory while it lives.
    bool spendOn (const std::vector<Value>& list)
    {
        if (! state.spend ((juce::int64) list.size()))
            return fail (state.stepLimitReached()), false;
        if (state.outOfMemory())
            return fail (state.memoryLimitReached()), false;
        return true;
    }

    // Evaluates for effect and drops the values. The last form is left to the caller, which runs
    // it in its own loop so that it stays a tail call. Writing i + 1 on the left keeps the test
    // right for an empty vector, where size() - 1 would wrap round.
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
            // The body is a new list of the elements after the target. The closure holds env, and
            // env is about to hold the closure: a circle of references that ~Interpreter breaks.
            auto function =
                closure (form[1]->cdr, makeList (state, form.data() + 2, form.data() + form.size()), env, target.get());
            if (function == nullptr)
                return {};
            env->define (target.get(), std::move (function));
            return state.nothing;
        }
        if (form.size() != 3 || form[1]->kind != Kind::symbol)
            return fail ("define takes a symbol and an expression");
        if (isSpecialForm (form[1].get()))
            return fail ("cannot define " + name (form[1]) + ": it is a special form");
        // The value is evaluated before the symbol is bound. A lambda can still call itself by
        // that name, because its body looks the name up when it runs.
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

    // The function's name is the interned symbol, shared: a closure made in a loop does not
    // copy a long name each time.
    Value closure (const Value& parameters, const Value& body, const EnvironmentPtr& env, const Cell* functionName)
    {
        // Parameters: a proper list of symbols, a dotted one (the last takes the rest), or one
        // symbol taking all the arguments.
        auto at = parameters;
        // Counts the parameters walked, so that a long parameter list is paid for in steps each
        // time a closure is made from it.
        juce::int64 walked = 0;
        for (; at->kind == Kind::pair; at = at->cdr, ++walked)
            if (at->car->kind != Kind::symbol)
                return fail ("a parameter is not a symbol: " + interpreter.describe (at->car));
        if (! state.spend (walked))
            return fail (state.stepLimitReached());
        if (at->kind != Kind::empty && at->kind != Kind::symbol)
            return fail ("a parameter is not a symbol: " + interpreter.describe (at));
        if (body->kind != Kind::pair)
            return fail ("a function needs a body");

        // Weak references to the frames that closures were made in, through which ~Interpreter
        // finds the circles still alive. They do not keep a frame alive, and several closures made
        // in a row in one frame add one entry.
        auto& captured = state.capturedFrames;
        if (captured.empty() || captured.back().lock() != env)
        {
            // Expired entries are swept once the list has doubled since the last sweep, plus 64:
            // first at 64 entries, and if 100 survive, next at 264. The cost of sweeping thus
            // stays in proportion to the entries added.
            if (captured.size() >= 2 * state.capturedFramesAfterSweep + 64)
            {
                captured.erase (std::remove_if (captured.begin(), captured.end(), [] (auto& f) { return f.expired(); }),
                                captured.end());
                state.capturedFramesAfterSweep = captured.size();
            }
            captured.push_back (env);
        }

        auto cell = std::make_shared<Cell> (state.memory, Kind::closure);
        cell->car = parameters;
        cell->cdr = body;
        cell->environment = env;
        cell->name = functionName;
        return cell;
    }

    // The parent of the new frame is the frame the function was made in, not the caller's, so free
    // symbols keep the meaning they had at the definition. With parameters (a . r) and arguments 1
    // 2 3, a is 1 and r is (2 3). The wrong number of arguments gives nullptr, with the failure
    // recorded.
    EnvironmentPtr bindParameters (const Cell& function, const std::vector<Value>& arguments)
    {
        auto frame = std::make_shared<Environment> (state.memory, function.environment);
        frame->reserve (arguments.size() + 1); // a rest parameter may take none
        size_t used = 0;
        auto at = function.car;
        for (; at->kind == Kind::pair; at = at->cdr)
        {
            if (used == arguments.size())
                return wrongCount (function, arguments.size());
            frame->define (at->car.get(), arguments[used++]);
        }
        if (at->kind == Kind::symbol)
            frame->define (at.get(), makeList (state, arguments.data() + used, arguments.data() + arguments.size()));
        else if (used != arguments.size())
            return wrongCount (function, arguments.size());
        return frame;
    }

    // "(3): it takes 4", "(0): it takes 1 or 2", "(1): it takes 2 or more".
    static juce::String countText (size_t given, int least, int most)
    {
        // A negative most means there is no upper bound; it is tested first so that the later
        // comparisons see real bounds.
        const auto expected = most < 0            ? juce::String (least) + " or more"
                              : least == most     ? juce::String (least)
                              : most == least + 1 ? juce::String (least) + " or " + juce::String (most)
                                                  : juce::String (least) + " to " + juce::String (most);
        return "wrong number of arguments (" + juce::String ((int) given) + "): it takes " + expected;
    }

    // Counts the named parameters again for the message, and passes -1 as the upper bound when a
    // rest parameter follows them. It returns a null frame so that bindParameters can return the
    // call directly.
    EnvironmentPtr wrongCount (const Cell& function, size_t given)
    {
        int least = 0;
        auto at = function.car;
        for (; at->kind == Kind::pair; at = at->cdr)
            ++least;
        fail (name (function.name) + ": " + countText (given, least, at->kind == Kind::symbol ? -1 : least));
        return nullptr;
    }

    Value callBuiltin (const BuiltinEntry& entry, const std::vector<Value>& arguments)
    {
        const int count = (int) arguments.size();
        // The count is checked here, so a builtin can index its arguments up to its declared
        // minimum without checking again.
        if (count < entry.minArguments || (entry.maxArguments >= 0 && count > entry.maxArguments))
            return fail (juce::String::fromUTF8 (entry.name.c_str()) + ": "
                         + countText (arguments.size(), entry.minArguments, entry.maxArguments));
        return entry.function (interpreter, arguments);
    }
};
} // namespace

// The global frame must exist before the core builtins are defined, since defineBuiltin binds
// their names in it. The special form pointers are raw and stay valid because the symbol table
// keeps the cells.
Interpreter::Interpreter (Limits limits) : state (std::make_unique<State> (limits))
{
    auto& s = *state;
    s.empty = std::make_shared<Cell> (s.memory, Kind::empty);
    s.nothing = std::make_shared<Cell> (s.memory, Kind::unspecified);
    auto t = std::make_shared<Cell> (s.memory, Kind::boolean);
    t->number = 1;
    s.truth = t;
    s.falsehood = std::make_shared<Cell> (s.memory, Kind::boolean);
    s.global = std::make_shared<Environment> (s.memory, nullptr);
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
    // Closures held in the frame they were made in (globally or in a call) hold that frame:
    // break each circle.
    std::vector<std::pair<const Cell*, Value>> bindings;
    // Moves the bindings into the local vector instead of destroying them on the spot, so that no
    // destructor runs while a frame is being emptied. They die when this body ends, before the
    // state and the budget they report to. Their charge is removed here because the frame's own
    // destructor will find none.
    const auto letGo = [&bindings] (Environment& frame) {
        frame.budget.remove ((juce::int64) frame.bindings.size() * Environment::bindingBytes);
        for (auto& binding : frame.bindings)
            bindings.push_back (std::move (binding));
        frame.bindings.clear();
        frame.index.clear();
    };
    letGo (*state->global);
    // The global frame may appear here again; it is empty by then, so a second visit changes
    // nothing.
    for (const auto& captured : state->capturedFrames)
        if (const auto frame = captured.lock())
            letGo (*frame);
}

juce::Result Interpreter::run (const juce::String& source, const std::function<void (const juce::String&)>& onValue)
{
    return run (std::string_view (source.toRawUTF8(), source.getNumBytesAsUTF8()), onValue);
}

// Counters and the error start afresh with each run, while global definitions and symbols carry
// over. The first failing expression ends the run, but what earlier ones defined or passed to
// onValue stands.
juce::Result Interpreter::run (std::string_view source, const std::function<void (const juce::String&)>& onValue)
{
    auto& s = *state;
    s.error.clear();
    s.steps = 0;
    s.outputBytes = 0;
    s.bytesAtStart = s.memory.held();
    s.peakBytes = 0;

    if ((juce::int64) source.size() > s.limits.sourceBytes)
        return juce::Result::fail ("source limit (" + juce::String (s.limits.sourceBytes) + " bytes) reached");
    if (const auto nul = nulByteAt (source.data(), source.size()); ! nul.empty())
        return juce::Result::fail (juce::String::fromUTF8 (nul.c_str()));

    std::vector<Value> expressions;
    std::vector<Position> positions;
    juce::String error;
    // Positions are keyed by cell address, and an address from an earlier run may since have been
    // given to another cell.
    s.listPositions.clear();
    if (! readAll (s, source, expressions, positions, error))
        return juce::Result::fail (error);

    for (size_t i = 0; i < expressions.size(); ++i)
    {
        s.failure = {};
        const auto value = Evaluator (*this, s).eval (expressions[i], s.global, 0);
        if (value == nullptr)
            return juce::Result::fail (s.failureText (positions[i]));
        juce::String printed;
        // Unspecified results, such as that of a define, are not reported. A failure to print
        // comes after eval has returned, so it is given the place of the whole expression.
        if (onValue && ! isUnspecified (value) && (! write (value, printed) || ! emitValue (printed, onValue)))
            return juce::Result::fail ("in the expression at " + positions[i].describe() + ": " + s.error);
    }
    return juce::Result::ok();
}

juce::String Interpreter::State::failureText (Position expression) const
{
    juce::String text;
    // No list was noted when the failing expression is a bare symbol at the top level, so its own
    // position is used.
    if (! failure.placed)
        text << "in the expression at " << expression.describe();
    else
        text << (failure.in.isEmpty() ? juce::String ("in the expression") : "in " + failure.in) << " at "
             << failure.at.describe();
    text << ": " << error;
    for (const auto& call : failure.waiting)
        text << "\n  " << call;
    if (failure.moreWaiting > 0)
        text << "\n  and " << failure.moreWaiting << " more calls waiting";
    return text;
}

juce::int64 Interpreter::stepsUsed() const { return state->steps; }
juce::int64 Interpreter::peakMemoryBytes() const { return state->peakBytes; }
juce::int64 Interpreter::stepsLeft() const { return state->limits.steps - state->steps; }

bool Interpreter::spend (juce::int64 steps)
{
    return state->spend (steps) || (fail (state->stepLimitReached()), false);
}

bool Interpreter::emitValue (const juce::String& printed, const std::function<void (const juce::String&)>& onValue)
{
    auto& s = *state;
    // One byte is counted beyond the text, so even an empty string costs something: printing 42
    // costs 3. The charge comes before the call, so the value that exceeds the limit is not passed
    // on.
    s.outputBytes += (juce::int64) printed.getNumBytesAsUTF8() + 1;
    if (s.outputBytes > s.limits.outputBytes)
        return fail (s.outputLimitReached()), false;
    onValue (printed);
    return true;
}

Value Interpreter::fail (const juce::String& message)
{
    // The first message wins: later failures met while unwinding do not hide the cause. This
    // relies on run clearing the error at the start.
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
    auto cell = std::make_shared<Cell> (state->memory, Kind::builtin);
    // The cell keeps a raw pointer to an entry owned by the state. Entries are held by unique_ptr,
    // so their addresses do not change when the builtins vector grows.
    cell->builtin = entry.get();
    state->builtins.push_back (std::move (entry));
    state->global->define (state->intern (name.toStdString()).get(), cell);
}

juce::StringArray Interpreter::builtinNames() const
{
    juce::StringArray names;
    // Defining a name again rebinds it but leaves the earlier entry in the vector, so repeated
    // names are dropped here.
    for (const auto& entry : state->builtins)
        names.addIfNotAlreadyThere (juce::String::fromUTF8 (entry->name.c_str()));
    return names;
}
} // namespace Script
