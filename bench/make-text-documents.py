"""Writes the documents of the text benchmark (make bench) into a folder.

Usage: make-text-documents.py OUTPUT_DIR

Every run writes the same bytes (one fixed seed, no clock, no locale):

  search-results.json  about 600 KB: statuses of a search API response with
                       their users and entities; Japanese, Chinese and emoji
                       text, part of it as \\uXXXX escapes (surrogate pairs
                       included), part raw UTF-8; "\\/" in URLs; ids beyond
                       2^53; nulls and booleans
  catalog.json         about 1.7 MB, indented with four spaces: objects keyed
                       by numeric-string ids, many small integers, arrays of
                       integers
  geojson.json         a FeatureCollection of polygons: 50,000 [lon, lat]
                       pairs, 100,000 doubles of 15 significant digits
  records.json         40,000 small records (strings, integers, doubles,
                       booleans), indented with two spaces, about 5 MB
  tiny-objects.json    1 MiB exactly: [{"a":1},{"a":1},...]
  doubles.json         40,000 records indented with two spaces, each with
                       doubles as Python's repr writes them (16 and 17
                       significant digits) and raw non-ASCII names
  long-strings.json    about 3.3 MB: records of long descriptions, raw
                       UTF-8 text of Latin, Greek and Japanese words

Every document is I-JSON: names unique in each object, no lone surrogate,
no negative zero, every number within binary64. The benchmark script checks
that with the strict reader and with node's JSON.parse.
"""
import os
import random
import sys

SEED = 14  # the number


class Escaped(str):
    """A string written with every non-ASCII character as \\uXXXX."""


class Number(str):
    """A number written exactly as this text."""


def _string(value, escape_all):
    out = ['"']
    for ch in value:
        code = ord(ch)
        if ch == '"':
            out.append('\\"')
        elif ch == '\\':
            out.append('\\\\')
        elif ch == '/' and escape_all:
            out.append('\\/')
        elif ch == '\n':
            out.append('\\n')
        elif code < 0x20:
            out.append('\\u%04x' % code)
        elif code > 0x7F and escape_all:
            if code > 0xFFFF:
                code -= 0x10000
                out.append('\\u%04x\\u%04x' % (0xD800 + (code >> 10), 0xDC00 + (code & 0x3FF)))
            else:
                out.append('\\u%04x' % code)
        else:
            out.append(ch)
    out.append('"')
    return ''.join(out)


def dump(value, indent=None, level=0):
    """JSON text of value; indent: spaces a level, or None for none at all."""
    if value is None:
        return 'null'
    if value is True:
        return 'true'
    if value is False:
        return 'false'
    if isinstance(value, Number):
        return str(value)
    if isinstance(value, str):
        return _string(value, isinstance(value, Escaped))
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        assert value == value and value not in (float('inf'), float('-inf'))
        assert not (value == 0 and str(value).startswith('-')), 'negative zero'
        return repr(value)
    if isinstance(value, dict):
        items = [(_string(k, False), v) for k, v in value.items()]
        if not items:
            return '{}'
        if indent is None:
            return '{' + ','.join(k + ':' + dump(v) for k, v in items) + '}'
        inner = ' ' * (indent * (level + 1))
        return ('{\n' + ',\n'.join(inner + k + ': ' + dump(v, indent, level + 1)
                                   for k, v in items)
                + '\n' + ' ' * (indent * level) + '}')
    if isinstance(value, list):
        if not value:
            return '[]'
        if indent is None:
            return '[' + ','.join(dump(v) for v in value) + ']'
        inner = ' ' * (indent * (level + 1))
        return ('[\n' + ',\n'.join(inner + dump(v, indent, level + 1) for v in value)
                + '\n' + ' ' * (indent * level) + ']')
    raise TypeError(type(value))


def _chars(*ranges):
    return [chr(c) for lo, hi in ranges for c in range(lo, hi + 1)]


HIRAGANA = _chars((0x3041, 0x3093))
KATAKANA = _chars((0x30A1, 0x30F6))
HAN = _chars((0x4E00, 0x4FFF), (0x5B57, 0x5B9F), (0x6587, 0x65E5), (0x7F8E, 0x8033))
EMOJI = _chars((0x1F300, 0x1F3F0), (0x1F600, 0x1F64F), (0x2600, 0x26FF))
PUNCT = list('、。「」！？・ー（）…') + ['\u3000']
ASCII_WORDS = ['RT', 'http', 'iPhone', 'Android', 'LINE', 'w', 'www', 'OK', '2014',
               'follow', 'me', 'love', 'music', 'anime', 'game', 'lol']


def _text(rng, length):
    pools = [HIRAGANA] * 5 + [KATAKANA] * 2 + [HAN] * 3 + [EMOJI, PUNCT]
    out = []
    while len(out) < length:
        roll = rng.random()
        if roll < 0.08:
            out.append(' ' + rng.choice(ASCII_WORDS) + ' ')
        elif roll < 0.10:
            out.append('\n')
        else:
            pool = rng.choice(pools)
            out.extend(rng.choice(pool) for _ in range(rng.randint(1, 6)))
    return ''.join(out)[:length]


def _ascii_name(rng, length):
    return ''.join(rng.choice('abcdefghijklmnopqrstuvwxyz0123456789_') for _ in range(length))


def _maybe_escaped(rng, text):
    return Escaped(text) if rng.random() < 0.5 else text


def _user(rng, ids):
    uid = rng.randint(10**8, 3 * 10**9)
    screen = _ascii_name(rng, rng.randint(5, 15))
    return {
        'id': uid, 'id_str': str(uid),
        'name': _maybe_escaped(rng, _text(rng, rng.randint(3, 12))),
        'screen_name': screen,
        'location': _maybe_escaped(rng, _text(rng, rng.randint(0, 10))),
        'description': _maybe_escaped(rng, _text(rng, rng.randint(20, 140))),
        'url': None if rng.random() < 0.6 else Escaped('http://t.co/' + _ascii_name(rng, 10)),
        'entities': {'description': {'urls': []}},
        'protected': False,
        'followers_count': rng.randint(0, 50000),
        'friends_count': rng.randint(0, 5000),
        'listed_count': rng.randint(0, 300),
        'created_at': 'Sun Aug %02d 00:%02d:%02d +0000 2014' % (rng.randint(1, 31),
                                                               rng.randint(0, 59),
                                                               rng.randint(0, 59)),
        'favourites_count': rng.randint(0, 20000),
        'utc_offset': rng.choice([None, 32400, -36000, 3600]),
        'time_zone': rng.choice([None, 'Tokyo', 'Hawaii', 'Irkutsk']),
        'geo_enabled': rng.random() < 0.3,
        'verified': False,
        'statuses_count': rng.randint(1, 100000),
        'lang': 'ja',
        'contributors_enabled': False,
        'is_translator': False,
        'is_translation_enabled': False,
        'profile_background_color': '%06X' % rng.randrange(1 << 24),
        'profile_background_image_url': Escaped('http://abs.twimg.com/images/themes/theme1/bg.png'),
        'profile_background_image_url_https': Escaped('https://abs.twimg.com/images/themes/theme1/bg.png'),
        'profile_background_tile': False,
        'profile_image_url': Escaped('http://pbs.twimg.com/profile_images/%d/%s_normal.jpeg'
                                     % (rng.randint(10**17, 10**18), _ascii_name(rng, 8))),
        'profile_banner_url': Escaped('https://pbs.twimg.com/profile_banners/%d/%d' % (uid, rng.randint(10**9, 2 * 10**9))),
        'profile_link_color': '0084B4',
        'profile_sidebar_border_color': 'C0DEED',
        'profile_sidebar_fill_color': 'DDEEF6',
        'profile_text_color': '333333',
        'profile_use_background_image': True,
        'default_profile': rng.random() < 0.5,
        'default_profile_image': False,
        'following': False,
        'follow_request_sent': False,
        'notifications': False,
    }


def _status(rng, ids, nested):
    sid = rng.randint(505870000000000000, 505880000000000000)  # beyond 2^53
    text = _text(rng, rng.randint(30, 140))
    hashtags = [{'text': _maybe_escaped(rng, _text(rng, rng.randint(2, 8))),
                 'indices': sorted(rng.sample(range(140), 2))}
                for _ in range(rng.randint(0, 3))]
    mentions = []
    for _ in range(rng.randint(0, 2)):
        mid = rng.randint(10**8, 3 * 10**9)
        mentions.append({'screen_name': _ascii_name(rng, 9),
                         'name': _maybe_escaped(rng, _text(rng, 6)),
                         'id': mid, 'id_str': str(mid),
                         'indices': sorted(rng.sample(range(140), 2))})
    urls = [{'url': Escaped('http://t.co/' + _ascii_name(rng, 10)),
             'expanded_url': Escaped('http://example.jp/' + _ascii_name(rng, 12)),
             'display_url': Escaped('example.jp/' + _ascii_name(rng, 8) + '\u2026'),
             'indices': sorted(rng.sample(range(140), 2))}
            for _ in range(rng.randint(0, 1))]
    status = {
        'metadata': {'result_type': 'recent', 'iso_language_code': rng.choice(['ja', 'zh', 'und'])},
        'created_at': 'Sun Aug 31 00:%02d:%02d +0000 2014' % (rng.randint(0, 59), rng.randint(0, 59)),
        'id': sid, 'id_str': str(sid),
        'text': _maybe_escaped(rng, text),
        'source': Escaped('<a href="http://twitter.com/download/iphone" rel="nofollow">Twitter for iPhone</a>'),
        'truncated': False,
        'in_reply_to_status_id': None, 'in_reply_to_status_id_str': None,
        'in_reply_to_user_id': None, 'in_reply_to_user_id_str': None,
        'in_reply_to_screen_name': None,
        'user': _user(rng, ids),
        'geo': None, 'coordinates': None, 'place': None, 'contributors': None,
    }
    if not nested and rng.random() < 0.4:
        status['retweeted_status'] = _status(rng, ids, True)
    status.update({
        'retweet_count': rng.randint(0, 5000),
        'favorite_count': rng.randint(0, 5000),
        'entities': {'hashtags': hashtags, 'symbols': [], 'urls': urls,
                     'user_mentions': mentions},
        'favorited': False, 'retweeted': False,
        'possibly_sensitive': rng.random() < 0.1,
        'lang': 'ja',
    })
    return status


def search_results(rng):
    statuses, size = [], 0
    while size < 598_000:
        statuses.append(_status(rng, None, False))
        size += len(dump(statuses[-1]).encode()) + 1
    meta = {'completed_in': 0.087, 'max_id': 505874924095815681,
            'max_id_str': '505874924095815681', 'next_results': Escaped('?max_id=505874847260352512&q=%E4%B8%80&count=100'),
            'query': '%E4%B8%80', 'refresh_url': Escaped('?since_id=505874924095815681&q=%E4%B8%80'),
            'count': len(statuses), 'since_id': 0, 'since_id_str': '0'}
    return dump({'statuses': statuses, 'search_metadata': meta})


FRENCH = ['Arrière-scène', 'central', 'Balcon', 'Parterre', 'Loge', 'Orchestre',
          'Côté', 'jardin', 'cour', 'Amphithéâtre', 'Corbeille', 'Mezzanine',
          'Fauteuil', 'Strapontin', 'Première', 'catégorie', 'Abonné', 'Étudiant',
          'Concert', 'Récital', 'Opéra', 'Musique', 'de', 'chambre', 'Symphonique']


def _unique_ids(rng, count, low, high, taken):
    out = []
    while len(out) < count:
        value = rng.randint(low, high)
        if value not in taken:
            taken.add(value)
            out.append(value)
    return out


def _phrase(rng, low, high):
    return ' '.join(rng.choice(FRENCH) for _ in range(rng.randint(low, high)))


def catalog(rng):
    taken = set()
    area_ids = _unique_ids(rng, 400, 205705000, 205706999, taken)
    audience_ids = _unique_ids(rng, 30, 337100000, 337100999, taken)
    seat_ids = _unique_ids(rng, 600, 338937000, 338939999, taken)
    sub_topic_ids = _unique_ids(rng, 200, 337184000, 337184999, taken)
    topic_ids = _unique_ids(rng, 40, 107888000, 107888999, taken) + \
        _unique_ids(rng, 20, 324846000, 324846999, taken)
    event_ids = _unique_ids(rng, 1200, 138586000, 138599999, taken)
    doc = {
        'areaNames': {str(i): _phrase(rng, 1, 4) for i in area_ids},
        'audienceSubCategoryNames': {str(i): _phrase(rng, 1, 2) for i in audience_ids},
        'blockNames': {},
        'events': {},
        'performances': [],
        'seatCategoryNames': {str(i): _phrase(rng, 1, 3) for i in seat_ids},
        'subTopicNames': {str(i): _phrase(rng, 1, 3) for i in sub_topic_ids},
        'subjectNames': {},
        'topicNames': {str(i): _phrase(rng, 1, 2) for i in topic_ids},
        'topicSubTopics': {str(i): sorted(rng.sample(sub_topic_ids, rng.randint(1, 12)))
                           for i in topic_ids},
        'venueNames': {'PLEYEL_PLEYEL': 'Salle Pleyel'},
    }
    for i in event_ids:
        doc['events'][str(i)] = {
            'description': None, 'id': i,
            'logo': None if rng.random() < 0.7 else '/images/UE0AAAAACEKo6QAAAAZDSVRN',
            'name': _phrase(rng, 2, 5),
            'subTopicIds': rng.sample(sub_topic_ids, rng.randint(1, 4)),
            'subjectCode': None, 'subtitle': None,
            'topicIds': rng.sample(topic_ids, rng.randint(1, 3)),
        }
    performance_ids = set()
    size = len(dump(doc, 4).encode())
    while size < 1_700_000:
        seats = rng.sample(seat_ids, rng.randint(1, 5))
        performance = {
            'eventId': rng.choice(event_ids),
            'id': _unique_ids(rng, 1, 339880000, 341999999, performance_ids)[0],
            'logo': None, 'name': None,
            'prices': [{'amount': rng.choice([9500, 14250, 19000, 28500, 47500, 90250]),
                        'audienceSubCategoryId': rng.choice(audience_ids),
                        'seatCategoryId': s} for s in seats],
            'seatCategories': [{'areas': [{'areaId': a, 'blockIds': []}
                                          for a in rng.sample(area_ids, rng.randint(1, 6))],
                                'seatCategoryId': s} for s in seats],
            'seatMapImage': None,
            'start': 1372701600000 + rng.randrange(400) * 86400000,
            'venueCode': 'PLEYEL_PLEYEL',
        }
        doc['performances'].append(performance)
        size += len(dump(performance, 4, 2).encode()) + 10
    return dump(doc, 4)


def _coordinate(value):
    text = '%.15g' % value
    assert text not in ('-0', '0') and 'e' not in text, text
    return Number(text)


def geojson(rng):
    features, pairs = [], 0
    index = 0
    while pairs < 50_000:
        count = min(rng.randint(200, 1800), 50_000 - pairs)
        lon0, lat0 = rng.uniform(-140.0, -53.0), rng.uniform(42.0, 82.0)
        ring, lon, lat = [], lon0, lat0
        for _ in range(count - 1):
            lon += rng.uniform(-0.05, 0.05)
            lat += rng.uniform(-0.03, 0.03)
            ring.append([_coordinate(lon), _coordinate(lat)])
        ring.append(list(ring[0]))  # a closed ring repeats its first position
        pairs += count
        index += 1
        features.append({'type': 'Feature',
                         'properties': {'name': 'region %d' % index, 'id': index},
                         'geometry': {'type': 'Polygon', 'coordinates': [ring]}})
    # Compact within each feature, one feature a line, as GeoJSON dumps are.
    return ('{"type":"FeatureCollection","features":[\n'
            + ',\n'.join(dump(f) for f in features) + '\n]}\n')


FIRST = ['Akira', 'Beatriz', 'Chen', 'Dmitri', 'Élodie', 'Fatima', 'Günter', 'Hana',
         'Ibrahim', 'Jürgen', 'Kenji', 'Lucía', 'Mateus', 'Nadia', 'Olaf', 'Priya']
CITIES = ['Tokyo', 'São Paulo', 'Zürich', 'Montréal', 'Lagos', 'Kraków', 'Oslo',
          'Lima', 'Seoul', 'Nairobi', 'Reykjavík', 'Hanoi']


def records(rng):
    rows = []
    for i in range(40_000):
        rows.append({
            'id': i + 1,
            'name': rng.choice(FIRST) + ' ' + _ascii_name(rng, rng.randint(1, 4)).upper(),
            'city': rng.choice(CITIES),
            'score': round(rng.uniform(0.01, 100.0), rng.randint(1, 6)),
            'balance': round(rng.uniform(-5000.0, 50000.0), 2) or 0.5,
            'active': rng.random() < 0.5,
        })
    return dump(rows, 2) + '\n'


GREEK = ['λόγος', 'ἀρχή', 'θάλασσα', 'φῶς', 'ἄνθρωπος', 'πόλις', 'χρόνος']
LATIN = ['données', 'über', 'façade', 'niño', 'smörgåsbord', 'café', 'naïve',
         'project', 'library', 'parser', 'stream', 'format', 'tool', 'the', 'and',
         'with', 'for', 'fast', 'simple', 'reliable', 'open', 'source']


def doubles(rng):
    rows = []
    for i in range(40_000):
        rows.append({
            'id': i + 1,
            'name': rng.choice(FIRST) + ' ' + rng.choice(CITIES),
            'latitude': rng.uniform(-90.0, 90.0),
            'longitude': rng.uniform(-180.0, 180.0),
            'ratio': rng.random(),
            'weight': rng.uniform(0.0, 1000.0),
        })
    return dump(rows, 2) + '\n'


def long_strings(rng):
    projects, size = [], 0
    while size < 3_300_000:
        words = []
        for _ in range(rng.randint(60, 400)):
            roll = rng.random()
            if roll < 0.15:
                words.append(rng.choice(GREEK))
            elif roll < 0.3:
                words.append(_text(rng, rng.randint(2, 8)).replace('\n', ' '))
            else:
                words.append(rng.choice(LATIN))
        project = {'name': _ascii_name(rng, rng.randint(4, 20)),
                   'description': ' '.join(words),
                   'homepage': 'https://example.org/' + _ascii_name(rng, 12),
                   'keywords': [rng.choice(LATIN) for _ in range(rng.randint(1, 6))]}
        projects.append(project)
        size += len(dump(project).encode()) + 1
    return dump({'projects': projects})


def tiny_objects():
    count = ((1 << 20) - 1) // 8  # "[" + count * '{"a":1}' + (count - 1) * ","
    text = '[' + ','.join(['{"a":1}'] * count) + ']'
    return text + ' ' * ((1 << 20) - len(text))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    documents = {
        'search-results': search_results(random.Random(SEED)),
        'catalog': catalog(random.Random(SEED + 1)),
        'geojson': geojson(random.Random(SEED + 2)),
        'records': records(random.Random(SEED + 3)),
        'tiny-objects': tiny_objects(),
        'doubles': doubles(random.Random(SEED + 4)),
        'long-strings': long_strings(random.Random(SEED + 5)),
    }
    for name, text in documents.items():
        data = text.encode('utf-8')  # a lone surrogate would raise here
        with open(os.path.join(out, name + '.json'), 'wb') as f:
            f.write(data)
        print(f'{name}.json {len(data)} bytes', file=sys.stderr)


if __name__ == '__main__':
    main()
