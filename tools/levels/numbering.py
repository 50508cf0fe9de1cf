"""Level numbers. The generators know each level by its design name (`design_<name>`); a level's
number is its catalogue position, counted from 1, because the order texts of the remote settings
name positions. Players meet positions 1,5,3,17,15,13,11,7,9,18,19,16,20,2,4,6,10,12,8,14 first,
then 21 onwards, so the designs are placed for difficulty to rise along that play order (see
docs/levels.md). After moving a design, tools/levels/place.py moves its files, texts and doc rows
to its new number."""

# Designs from the gentlest to the hardest.
BY_DIFFICULTY = [
    "feathers", "monkey", "zebra", "upside_down", "hen", "breakfast_egg", "whale", "noughts",
    "bird", "snowman", "rooster", "ladybug", "fishing", "caterpillar", "months", "fish_tree",
    "sunset", "cloud_sheep", "tv_plug", "ghosts", "apples", "age", "lost_key", "bulb", "stars",
    "hiding_cat", "day_moon", "left_hand", "circles", "bath", "shell_game", "all_but_nine", "race",
    "egg_hunt", "maze", "basket", "glasses", "cats", "darkness", "odd_socks", "empty_stomach",
    "miss_once", "crosswind", "blackboard", "candles", "matches", "stray_sheep", "wake_up",
    "snail", "giraffe_head", "five_fives", "pop_balloon", "kitten", "taller", "fish_hook",
    "hidden_cheese", "lost_lens", "biggest_number", "hint_bulb", "purple_box"]
DESIGNS = sorted(BY_DIFFICULTY)
PLAY = [1, 5, 3, 17, 15, 13, 11, 7, 9, 18, 19, 16, 20, 2, 4, 6, 10, 12, 8, 14] + list(
    range(21, len(BY_DIFFICULTY) + 1))


def numbers():
    """Design name -> level number (catalogue position from 1)."""
    assert len(set(BY_DIFFICULTY)) == len(BY_DIFFICULTY) == len(PLAY)
    assert sorted(PLAY) == list(range(1, len(PLAY) + 1))
    return {design: PLAY[played] for played, design in enumerate(BY_DIFFICULTY)}


def number_of(design):
    return numbers()[design]
