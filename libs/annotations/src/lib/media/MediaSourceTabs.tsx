// Where a clip or picture comes from: a link, an item of the user's own content, or a file to upload,
// which the owning form's button then uploads.
import { FileAudio, FileImage, FileVideo } from 'lucide-react';
import * as React from 'react';
import { buildSetting } from '@lumenleaf/common';
import { Button, Checkbox, Input, Label, Tabs, TabsContent, TabsList, TabsTrigger } from '@lumenleaf/design-system';
import { checkURLForMediaType } from './mediaRules';
import { ACCEPTS, fittingItems, LIBRARY_LIMIT, LINK_HINTS, matchingItems, THINGS, titleFromFileName, UPLOAD_PROMPTS, type MediaSourceItem, type SourceKinds } from './sourceRules';

export interface PendingUpload {
  file: File;
  title: string;
  agreed: boolean;
}

export interface MediaSourceTabsProps {
  url: string;
  setUrl(url: string): void;
  /** The owning form's own link field. */
  linkField: React.ReactNode;
  items: readonly MediaSourceItem[];
  /** Items uploaded through the chooser, listed first. */
  uploadMedia?: readonly MediaSourceItem[];
  kinds?: SourceKinds;
  onPendingUpload?(pending: PendingUpload | undefined): void;
  uploadError?: string;
  uploadBusy?: boolean;
}

function KindIcon({ address }: { address: string }) {
  const type = checkURLForMediaType(address)?.type;
  const Icon = type === 'AUDIO' ? FileAudio : type === 'IMAGE' ? FileImage : FileVideo;
  return <Icon aria-hidden="true" className="lmf-h-4 lmf-w-4 lmf-shrink-0" />;
}

export function MediaSourceTabs({ url, setUrl, linkField, items, uploadMedia = [], kinds = 'media', onPendingUpload, uploadError, uploadBusy }: MediaSourceTabsProps) {
  const fitting = React.useMemo(() => fittingItems(items, uploadMedia, kinds), [items, uploadMedia, kinds]);
  const chosen = fitting.find((item) => item.downloadURI === url && url !== '');
  const [tab, setTab] = React.useState(chosen ? 'mine' : 'link');
  const [search, setSearch] = React.useState('');
  const [file, setFile] = React.useState<File | undefined>();
  const [title, setTitle] = React.useState('');
  const [agreed, setAgreed] = React.useState(false);
  const [fileError, setFileError] = React.useState<string | undefined>();
  const things = THINGS[kinds];
  const matching = matchingItems(fitting, search);
  const listed = matching.slice(0, LIBRARY_LIMIT);

  const report = React.useRef(onPendingUpload);
  report.current = onPendingUpload;
  React.useEffect(() => {
    report.current?.(tab === 'upload' && file ? { file, title: title.trim() || titleFromFileName(file.name), agreed } : undefined);
  }, [tab, file, title, agreed]);

  return (
    <div className="lmf-flex lmf-flex-col lmf-gap-2" data-testid="media-source-tabs">
      {chosen && (
        <div className="lmf-flex lmf-items-center lmf-justify-between lmf-gap-2 lmf-text-sm">
          <span>{`Chosen: ${chosen.title ?? ''}`}</span>
          <Button type="button" variant="link" size="sm" onClick={() => setUrl('')}>
            Choose something else
          </Button>
        </div>
      )}
      <Tabs value={tab} onValueChange={setTab}>
        <TabsList>
          <TabsTrigger value="link">Link</TabsTrigger>
          <TabsTrigger value="mine">My content</TabsTrigger>
          <TabsTrigger value="upload">Upload</TabsTrigger>
        </TabsList>
        <TabsContent value="link" className="lmf-flex lmf-flex-col lmf-gap-1">
          {linkField}
          <p className="lmf-text-xs lmf-text-muted-foreground">{LINK_HINTS[kinds]}</p>
        </TabsContent>
        <TabsContent value="mine" className="lmf-flex lmf-flex-col lmf-gap-2">
          {fitting.length === 0 ? (
            <p className="lmf-text-sm">{`No ${things} in your content yet. Upload a file in the Upload tab.`}</p>
          ) : (
            <>
              <Input type="search" placeholder={`Search your ${things}`} aria-label={`Search your ${things}`} value={search} onChange={(event) => setSearch(event.target.value)} />
              <ul className="lmf-max-h-60 lmf-overflow-y-auto" aria-label={`Your ${things}`}>
                {listed.map((item) => {
                  const address = item.downloadURI ?? '';
                  const format = checkURLForMediaType(address)?.format ?? '';
                  return (
                    <li key={item.id}>
                      <button
                        type="button"
                        aria-pressed={address === url}
                        className="lmf-flex lmf-w-full lmf-items-center lmf-gap-2 lmf-rounded lmf-p-2 lmf-text-left hover:lmf-bg-muted aria-pressed:lmf-bg-muted"
                        onClick={() => setUrl(address)}
                      >
                        <KindIcon address={address} />
                        <span className="lmf-flex lmf-flex-col">
                          <span>{item.title}</span>
                          <span className="lmf-text-xs lmf-text-muted-foreground">{[format, item.authorName].filter(Boolean).join(' · ')}</span>
                        </span>
                      </button>
                    </li>
                  );
                })}
              </ul>
              {matching.length === 0 && <p className="lmf-text-sm">Nothing matches your search.</p>}
              {matching.length > listed.length && (
                <p className="lmf-text-xs lmf-text-muted-foreground">{`Showing the newest ${listed.length} of ${matching.length}. Search to find the rest.`}</p>
              )}
            </>
          )}
        </TabsContent>
        <TabsContent value="upload" className="lmf-flex lmf-flex-col lmf-gap-2">
          <Label className="lmf-flex lmf-cursor-pointer lmf-flex-col lmf-items-center lmf-gap-1 lmf-rounded-md lmf-border lmf-border-dashed lmf-p-4">
            <span>{UPLOAD_PROMPTS[kinds]}</span>
            {file && <span className="lmf-text-xs">{file.name}</span>}
            <input
              type="file"
              className="lmf-sr-only"
              accept={ACCEPTS[kinds]}
              onChange={(event) => {
                const chosenFile = event.target.files?.[0];
                setFileError(undefined);
                if (!chosenFile) return;
                setFile(chosenFile);
                if (title.trim() === '') setTitle(titleFromFileName(chosenFile.name));
              }}
            />
          </Label>
          <Label className="lmf-flex lmf-flex-col lmf-gap-1">
            Title
            <Input value={title} maxLength={200} placeholder="What it is" onChange={(event) => setTitle(event.target.value)} />
          </Label>
          <label className="lmf-flex lmf-items-start lmf-gap-2 lmf-text-xs">
            <Checkbox checked={agreed} onCheckedChange={(checked) => setAgreed(checked === true)} />
            <span>
              {'I respect the copyright of any publisher or author of this content, and agree to the '}
              <a href={buildSetting('TERMS_OF_USE_URL')} target="_blank" rel="noopener noreferrer" className="lmf-underline">
                Lumenleaf Terms of Use
              </a>
              {". It's added to my own content only."}
            </span>
          </label>
          {(fileError ?? uploadError) && <p className="lmf-text-sm lmf-text-destructive">{fileError ?? uploadError}</p>}
          {uploadBusy && <p className="lmf-text-sm">Uploading…</p>}
        </TabsContent>
      </Tabs>
    </div>
  );
}
