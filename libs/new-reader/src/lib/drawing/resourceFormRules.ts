// What the Add resource form has been given and whether it can go on: the kind a link or a chosen file
// is, the one line that says what is wrong, and who is offered the form at all.
import { canPlayMedia, checkURLForMediaType } from '@lumenleaf/annotations';
import { mediaFileType } from './resourceRules';

export type ResourceKind = 'Image' | 'Media';

export interface ResourceChoice {
  /** The trimmed or untrimmed link. */
  address: string;
  pending?: { file: { name: string }; agreed: boolean };
  /** When editing, the item's own kind; a choice of the other kind is wrong. */
  fixedKind?: ResourceKind;
}

export interface ResourceCheck {
  kind?: ResourceKind;
  valid: boolean;
  problem?: string;
}

const isWebAddress = (address: string) => {
  try {
    return ['http:', 'https:'].includes(new URL(address).protocol);
  } catch {
    return false;
  }
};

/** The kind a choice is: a pending file by its type, else the link's media kind; nothing for a blank link. */
export function resourceKindOf({ address, pending }: ResourceChoice): ResourceKind | undefined {
  if (pending) {
    const type = mediaFileType(pending.file);
    if (!type) return undefined;
    return type.mimeType.startsWith('image/') ? 'Image' : 'Media';
  }
  const trimmed = address.trim();
  if (!trimmed) return undefined;
  return checkURLForMediaType(trimmed)?.type === 'IMAGE' ? 'Image' : 'Media';
}

/** Whether the form can be submitted and, when not, the first thing that is wrong. */
export function checkResource(choice: ResourceChoice): ResourceCheck {
  const kind = resourceKindOf(choice);
  const address = choice.address.trim();
  if (choice.fixedKind && kind && kind !== choice.fixedKind) {
    const problem = choice.fixedKind === 'Image' ? 'This is an image: choose another image.' : 'This is a video or audio clip: choose another clip.';
    return { kind, valid: false, problem };
  }
  if (choice.pending) {
    if (!kind) return { valid: false, problem: 'This kind of file can’t be added. Choose an image, video or audio file.' };
    if (!choice.pending.agreed) return { kind, valid: false, problem: 'Tick the agreement above to upload it.' };
    return { kind, valid: true };
  }
  if (!address) return { valid: false };
  if (!isWebAddress(address)) return { kind, valid: false, problem: 'That doesn’t look like a web link.' };
  // Other clients may show the stored link, so a clip must be one that plays, not any address ending in ".mp4".
  if (kind === 'Media' && !canPlayMedia(address)) {
    return { kind, valid: false, problem: 'This can’t be played. Try YouTube, Vimeo, or a link to an image, video or audio file.' };
  }
  return { kind, valid: true };
}

export interface AddResourceGate {
  isTrainer: boolean;
  role?: string | null;
  fileType: string;
  version?: string | null;
  /** The user's modules; absent when the sign-in gave none. */
  permissions?: readonly string[] | null;
}

/** Teachers, in PDF books of data version "3", with the Media module; no list of modules means none. */
export function canAddResource({ isTrainer, role, fileType, version, permissions }: AddResourceGate): boolean {
  const teacher = isTrainer || role === 'Teacher';
  return teacher && fileType === 'PDF' && version === '3' && Array.isArray(permissions) && permissions.includes('Media');
}
